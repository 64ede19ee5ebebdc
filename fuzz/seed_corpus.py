#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz corpora (fuzz/corpus/<target>/seed-*).

The reader's seeds are the project's exchange-file fixtures and a few small
generated exchange files; the text-file seeds are the text fixtures behind
each mode byte (byte-order mark, chunked reading); the number seeds are the
spellings the conversions must tell apart; the preview's seeds are exchange
files, some with a command file after a 0x1E byte. Inputs that the fuzzers found
live beside the seeds and are kept when they add coverage.

    fuzz/seed_corpus.py
"""

import pathlib
import struct
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "tests" / "data"
CORPUS = ROOT / "fuzz" / "corpus"


def write(target, name, data):
    path = CORPUS / target / ("seed-" + name)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def reader():
    for sub in ("reader", "reemit", "e2e"):
        for f in sorted((DATA / sub).glob("*.txt")):
            write("fuzz_reader", sub + "-" + f.name, f.read_bytes())
    gen = ROOT / "bench" / "gen_exchange.py"
    for seed, enc in ((1, "cp932"), (2, "utf8")):
        out = subprocess.run([sys.executable, str(gen), "-n", "40", "--seed", str(seed), "--encoding", enc],
                             check=True, capture_output=True).stdout
        write("fuzz_reader", "gen-%d-%s.txt" % (seed, enc), out)
    # Records whose meaning hangs on the state the records before them left.
    small = {
        "dimension.txt": "msg\r\n0 0 10 0\r\ncs 5 1 1 0 \"10\r\n",
        "polylines.txt": "pl\r\n0 0 1 0\r\nz1\r\n1 0 1 1\r\n#\r\n2 2 3 3\r\npl\r\n5 5 6 6\r\n",
        "solids.txt": "sl 0 0 0 0 0 0 1 1\r\nsl 0 0 1 0 1 0\r\nlc10 255\r\nsl 1 1 2 2\r\n",
        "texts.txt": "cn0 3 4 1 2\r\ncc12\r\ncn\"$MS Gothic\r\nch 1 2 3 4 \"a b  c\r\nc2 1 1 1 1 \"\r\n",
        "points.txt": "hp1 1 2\r\nhp3- 1 2\r\nhp12ci 1 2\r\nhhp7ch\r\npt 1 2\r\npt 1 2 3 4 5\r\n",
        "header.txt": "file=C:\\a b\\c.zumen\r\nhk 12.5 \r\nhrgb 1 2 3 4 5 6 7 8\r\nlgnA name\r\nlyn x\r\n",
    }
    for name, text in small.items():
        write("fuzz_reader", name, text.encode("ascii"))


def textfile():
    for f in sorted((DATA / "textfile").glob("*.txt")):
        body = f.read_bytes()
        write("fuzz_textfile", f.name, b"\x00" + body)
        write("fuzz_textfile", "chunked-" + f.name, bytes([0x04 | (4 << 5)]) + body)
    samples = {
        "crlf-mix": b"\x00a\r\nb\rc\nd\r\r\n\n",
        "cp932-pairs": b"\x00\x82\xa0\x81\x0a\xa1\xdf\x80\xa0\xfd\x88\x9f\r\n",
        "utf8-bad": b"\x01\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80\xc0\xaf\xe3\x81\r\n",
        "utf16-odd": b"\x02\x00\xd8a\x00\r\x00\n\x00\x00",
        "utf16be-crlf": b"\x03\x00\r\x00\n\xd8\x00\xdc\x00",
        "chunked-crlf": bytes([0x04 | (7 << 5)]) + b"\r\n\r\n\x82\xa0\r\n",
    }
    for name, data in samples.items():
        write("fuzz_textfile", name, data)


def numbers():
    texts = ["0", " 12", "12 ", "+7", "-0x10", "$1F", "X7fffffff", "0x80000000", "-$80000000",
             "2147483647", "2147483648", "-2147483648", "1e3", "3.5", " -1.5E2", "1,5", ".5", "5.",
             ".", "-.", "1e", "12abc", "1E-5", "0.0001", "1E15", "999999999999999.5", "1e308",
             "1e-400", "4.94065645841247E-324", "00000000000123", "1.7976931348623157e308"]
    for i, t in enumerate(texts):
        write("fuzz_numbers", "text-%02d" % i, t.encode("ascii"))
    doubles = [0.5, 1 / 3, 1e-5, 1e15, 1.5e20, -2.25, 5e-324, 1.7976931348623157e308, 0.0001, 999999999999999.4]
    for i, v in enumerate(doubles):
        write("fuzz_numbers", "double-%02d" % i, struct.pack("<d", v))


def commands():
    # Bytes as fuzz_commands reads them: the encoding bit, how many counts are
    # set by hand (count number, value), then calls (operation, arguments).
    # A value byte below 0x80 picks from the pools: doubles 0 1 -1 5 1e-11
    # -1e-10 0.5 90 NaN inf -inf max -max denorm 1.5e308 1e300; ints 0 1 -1
    # 2 5 9 10 11 15 16 100 255 256 0xFFFFFF min max; texts "" "A" "  "
    # "a\r\nb" "x\ny" "\r" "<>" and one with a CR.
    nan, inf, ninf, big, one, zero, five = 8, 9, 10, 14, 1, 0, 3
    seeds = {
        "hand-set-counts": bytes([0, 3, 0, 4, 2, 15, 1, 2])
        + bytes([1, 1, 34, zero, zero, one, one, 18, zero, zero, five, five, 19, 47] + [0] * 16),
        "line-breaks": bytes([1, 0, 24, 0, zero, zero, one, zero, 3, 2, 4, 11, 4,
                              25, zero, zero, five, five, zero, zero, one, zero, 7, 39, 0, zero, zero, one, zero, 3, 47]
                             + [0] * 16),
        "not-numbers": bytes([0, 0, 16, ninf, zero, zero, zero, 22, zero, zero, inf, 9, 0, nan, zero, zero, zero, 3, 0,
                              25, big, zero, 0x80 | 0, 0, 0, 0, 0, 0, 0, 0xF0, 0xFF,
                              zero, zero, one, zero, 0, 34, nan, zero, one, one, 47] + [0] * 16),
        "solid-colour": bytes([0, 0, 6, 0x80, 0, 0, 0, 4, 0, 14, 11, 11, 11, 26, zero, zero, one, one,
                               6, 0x80, 0, 0, 0, 4, 0, 16, zero, zero, one, one, 0, 6, 0x80, 0, 0, 0, 5, 0, 14, 0, 0, 0]),
        "builders": bytes([1, 1, 2, 0x80, 0x7F, 0xFF, 0xFF, 0xFF] + [31, 4, 0, 32, 0, one, one, zero, 3, 0, 33, 11, 0, 11,
                          35, zero, one, 36, zero, zero, 0, zero, 2, 37, zero, zero, five, 38, zero, zero, five, zero,
                          7, one, zero, 40, zero, zero, five, five, zero, zero, one, zero, 0, 41, zero, zero, one, one,
                          43, zero, zero, one, zero, one, one, zero, one, 44, zero, zero, five, one, zero, zero, 7, 0,
                          45, zero, zero, five, one, zero, zero, 7, one, 46, 3, 15, 47] + [0] * 16),
    }
    for name, data in seeds.items():
        write("fuzz_commands", name, data)


def preview():
    # An exchange file, then after a 0x1E byte the command file drawn on top.
    kinds = (DATA / "preview" / "all_kinds.txt").read_bytes()
    write("fuzz_preview", "all-kinds.txt", kinds)
    commands = b'lg1\r\ncn3\r\nch 10 20 1 0 "\r\nABC\r\nmsg\r\n0 0 10 0\r\ncs 5 1 1 0 "\r\n10\r\n'
    write("fuzz_preview", "all-kinds-after.txt", kinds + b"\x1e" + commands)
    gen = ROOT / "bench" / "gen_exchange.py"
    for seed, enc in ((3, "cp932"), (4, "utf8")):
        out = subprocess.run([sys.executable, str(gen), "-n", "30", "--seed", str(seed), "--encoding", enc],
                             check=True, capture_output=True).stdout
        write("fuzz_preview", "gen-%d-%s.txt" % (seed, enc), out + b"\x1e" + commands)
    # Drawings too small, too large or too far out for their own coordinates.
    extreme = {
        "tiny.txt": "1e-307 1e-307 3e-307 2e-307\r\nci 2e-307 1.5e-307 5e-308\r\n",
        "huge.txt": "-1.7e308 -1.7e308 1.7e308 1.7e308\r\nci 1e308 0 5e307 0 90 0.5 30\r\n"
                    "so 0 0 1e308 1 0 0 90 5e307 0\r\n",
        "far.txt": "1e300 1e300 1.000001e300 1.000001e300\r\npt 1e300 1e300 1 2 30\r\nhp1 1e300 1e300\r\n",
        "texts.txt": "hs 1e308 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\ncn0 1e308 1e308 0 2\r\nch 0 0 0 1 \"&<>'\"\r\n",
    }
    for name, text in extreme.items():
        write("fuzz_preview", name, text.encode("ascii"))
    write("fuzz_preview", "far-after.txt", extreme["far.txt"].encode("ascii") + b"\x1e" + b"1e-300 0 1 1\r\n")


if __name__ == "__main__":
    reader()
    textfile()
    numbers()
    commands()
    preview()
