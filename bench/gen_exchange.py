#!/usr/bin/env python3
"""Writes a large, realistic exchange file (JWC_TEMP.TXT) as the host writes it.

The file holds the header and table records, the host's current attributes,
a few indicated points and the selected entities: runs of entities that share
their attributes, mostly lines and most of those in polyline blocks, then
texts (Japanese, with blanks), dimensions, solids of every kind, arcs,
circles, points, marks and blocks, with entity marks now and then.

Numbers are written the way the exchange class writes them back (at most 15
significant digits, fixed notation, no trailing zeros), so that a faithful
re-emission reproduces every entity record's numbers byte for byte.

The output depends only on the options: the same seed gives the same bytes.
Only Random.random() is used, whose sequence Python keeps stable.

    gen_exchange.py -n 1000000 --seed 1 --encoding cp932 -o JWC_TEMP.TXT
"""

import argparse
import math
import random
import sys

# Share of each family among the entities, in per mille.
FAMILIES = [
    ("lines", 700),
    ("texts", 100),
    ("solids", 50),
    ("arcs", 40),
    ("dims", 30),
    ("circles", 30),
    ("blocks", 20),
    ("points", 20),
    ("marks", 10),
]
# The longest run of one family; runs of the others are at most 30 long.
LONGEST_RUN = {"lines": 200}

GROUP_NAMES = ["基本図", "通り芯", "躯体", "建具", "仕上", "寸法", "文字",
               "設備 給排水", "設備 電気", "外構", "家具", "", "下書き",
               "敷地", "凡例", "図枠"]
LAYER_NAMES = ["壁", "柱", "梁", "開口", "ハッチ", "補助線", "記号", "注記",
               "寸法線", "引出線", "", "仮", "外形", "中心線", "文字 大", "文字 小"]
TEXTS = [
    "１階 平面図", "２階 平面図", "Ａ-Ａ' 断面図", "南 立面図", "配置図 S=1/200",
    "洋室 (6畳)", "和室 ８帖", "ＬＤＫ", "浴室", "便所", "玄関 ホール", "押入",
    "W=1800 H=2000", "ｈ＝２４００", "RC造 3階建", "鉄骨造 屋根：折板",
    "設備 配管 ルート (案)", "既存 撤去", "新設", "EV", "PS", "DS",
    "階段 上り", "手摺 H=1100", "窓 W1650×H1100", "通り芯 X1", "Y2 通り",
    "仕上：ビニルクロス張り", "床：フローリング t=12", "天井高 CH=2400",
    "図面番号 A-101", "縮尺 1/100", "工事名称 事務所 改修計画",
]
BLOCK_NAMES = ["便器", "洗面台", "ドア片開き", "引違い窓", "流し台", "机",
               "椅子", "方位記号", "樹木", "車"]
FONTS = ["ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック", "ＭＳ Ｐ明朝"]


def num(v):
    """A number as the host writes it: 15 significant digits at most."""
    return "0" if abs(v) < 1e-4 else "%.15g" % v


def grid(v, step):
    """v snapped to a grid, written with at most three decimals."""
    s = "%.3f" % (round(v / step) * step)
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Writer:
    def __init__(self, rng, count):
        self.rng = rng
        self.left = count
        self.out = []
        self.x = 0.0
        self.y = 0.0

    def r(self):
        return self.rng.random()

    def pick(self, items):
        return items[int(self.r() * len(items))]

    def between(self, lo, hi):
        return lo + (hi - lo) * self.r()

    def chance(self, p):
        return self.r() < p

    def coord(self):
        """A coordinate: mostly on a grid, sometimes computed geometry."""
        if self.chance(0.7):
            return grid(self.between(-40000.0, 40000.0), self.pick([1, 5, 50, 0.125]))
        return num(self.between(-40000.0, 40000.0))

    def emit(self, line):
        self.out.append(line)

    def entity(self, line):
        """One entity record, preceded now and then by marks or a point number."""
        if self.chance(0.01):
            bits = 1 + int(self.r() * 31)
            for k in range(5):
                if bits & (1 << k):
                    self.emit("z%d" % (k + 1))
        if self.chance(0.003):
            self.emit("hhp%d%s" % (1 + int(self.r() * 6), self.pick(["", "ln", "ci", "ch"])))
        self.emit(line)
        self.left -= 1

    # ---- attribute records --------------------------------------------------

    def layer(self):
        self.emit("lg%X" % int(self.r() * 16))
        self.emit("ly%X" % int(self.r() * 16))

    def pen(self, solid=False):
        if solid and self.chance(0.8):
            self.emit("lc10 %d" % int(self.r() * 16777216))
        else:
            self.emit("lc%d" % self.pick([1, 2, 3, 4, 5, 6, 7, 8, 9, 101, 104]))
        if not solid:
            self.emit("lt%d" % self.pick([1, 1, 1, 2, 3, 5, 9]))
        if self.chance(0.5):
            self.emit("lw%d" % self.pick([0, 0, 1, 2, 5]))

    # ---- families -------------------------------------------------------------

    def segment_from(self, x, y):
        """A segment from (x, y) in an axis or a free direction."""
        length = self.pick([100.0, 455.0, 910.0, 1820.0, self.between(10.0, 3000.0)])
        if self.chance(0.7):
            angle = self.pick([0.0, 90.0, 180.0, 270.0])
        else:
            angle = self.between(0.0, 360.0)
        a = math.radians(angle)
        x2 = x + length * math.cos(a)
        y2 = y + length * math.sin(a)
        if angle % 90.0 == 0.0:
            return grid(x2, 0.001), grid(y2, 0.001), x2, y2
        return num(x2), num(y2), x2, y2

    def lines(self, n):
        self.layer()
        self.pen()
        while n > 0 and self.left > 0:
            if self.chance(0.16) and n >= 2:
                k = min(n, self.left, 2 + int(self.r() * 38))
                self.emit("pl")
                sx, sy = self.coord(), self.coord()
                fx, fy = float(sx), float(sy)
                for _ in range(k):
                    ex, ey, fx, fy = self.segment_from(fx, fy)
                    self.entity("%s %s %s %s" % (sx, sy, ex, ey))
                    sx, sy = ex, ey
                self.emit("#")
                n -= k
            else:
                sx, sy = self.coord(), self.coord()
                ex, ey, _, _ = self.segment_from(float(sx), float(sy))
                self.entity("%s %s %s %s" % (sx, sy, ex, ey))
                n -= 1

    def text_style(self):
        if self.chance(0.8):
            self.emit("cn%d" % (1 + int(self.r() * 10)))
        else:
            w = self.pick(["2.5", "3", "3.5", "5", "7"])
            self.emit("cn0 %s %s %s %d" % (w, w, self.pick(["0", "0.5", "1"]), self.pick([1, 2, 3, 5])))
        if self.chance(0.2):
            self.emit("cc%d" % int(self.r() * 9))
        if self.chance(0.2):
            self.emit('cn"$' + self.pick(FONTS))

    def direction(self):
        if self.chance(0.8):
            return "1", "0"
        a = math.radians(self.between(0.0, 360.0))
        return num(math.cos(a)), num(math.sin(a))

    def texts(self, n):
        self.layer()
        self.text_style()
        for _ in range(min(n, self.left)):
            dx, dy = self.direction()
            if self.chance(0.01):
                body = self.pick(["   ", "　", " 　 "])
            else:
                body = self.pick(TEXTS)
                if self.chance(0.2):
                    body = "  " + body
            key = self.pick(["ch", "ch", "ch", "cv", "cs", "cr", "co", "cp", "ct", "ck", "cz", "c2"])
            self.entity('%s %s %s %s %s "%s' % (key, self.coord(), self.coord(), dx, dy, body))

    def dims(self, n):
        self.layer()
        self.pen()
        self.text_style()
        for _ in range(min(n, self.left)):
            x1, y1 = self.coord(), self.coord()
            x2, y2, fx, fy = self.segment_from(float(x1), float(y1))
            length = math.hypot(fx - float(x1), fy - float(y1))
            dx, dy = self.direction()
            self.emit("msg")
            self.emit("%s %s %s %s" % (x1, y1, x2, y2))
            self.entity('cs %s %s %s %s "%s' % (x1, y1, dx, dy, grid(length, 1)))

    def solids(self, n):
        self.layer()
        self.pen(solid=True)
        for _ in range(min(n, self.left)):
            x, y = float(self.coord()), float(self.coord())
            w, h = self.between(50.0, 2000.0), self.between(50.0, 2000.0)
            kind = int(self.r() * 7)
            if kind == 0:
                self.entity("sl %s %s %s %s" % (grid(x, 1), grid(y, 1), grid(x + w, 1), grid(y + h, 1)))
            elif kind == 1:
                self.entity("sl %s %s %s %s %s %s" % (grid(x, 1), grid(y, 1), grid(x + w, 1), grid(y, 1),
                                                      grid(x, 1), grid(y + h, 1)))
            elif kind == 2:
                self.entity("sl %s %s %s %s %s %s %s %s" % (
                    grid(x, 1), grid(y, 1), grid(x + w, 1), grid(y, 1),
                    grid(x + w, 1), grid(y + h, 1), grid(x, 1), grid(y + h, 1)))
            else:
                r = self.between(100.0, 1500.0)
                sa = grid(self.between(0.0, 360.0), 0.5)
                da = grid(self.between(10.0, 360.0), 0.5)
                tail = [self.pick(["100", "5", "0", "-1"]), self.pick(["100", "0"]),
                        grid(r * self.between(0.2, 0.8), 1), grid(r * self.between(0.2, 0.8), 1)][kind - 3]
                key = ["sc", "se", "so", "sg"][kind - 3]
                self.entity("%s %s %s %s 1 0 %s %s %s" % (key, grid(x, 1), grid(y, 1), grid(r, 1), sa, da, tail))

    def arcs(self, n):
        self.layer()
        self.pen()
        for _ in range(min(n, self.left)):
            sa = self.between(0.0, 360.0)
            ea = sa + self.between(10.0, 350.0)
            he = "1" if self.chance(0.8) else num(self.between(0.2, 0.9))
            ka = "0" if self.chance(0.8) else num(self.between(0.0, 180.0))
            self.entity("ci %s %s %s %s %s %s %s" % (self.coord(), self.coord(), num(self.between(50.0, 3000.0)),
                                                   num(sa), num(ea % 360.0), he, ka))

    def circles(self, n):
        self.layer()
        self.pen()
        for _ in range(min(n, self.left)):
            self.entity("ci %s %s %s" % (self.coord(), self.coord(), grid(self.between(10.0, 2000.0), 0.5)))

    def points(self, n):
        self.layer()
        self.emit("pn%d" % self.pick([1, 2, 3, 4, 5, 6, 7, 8, 9]))
        for _ in range(min(n, self.left)):
            self.entity("pt %s %s" % (self.coord(), self.coord()))

    def marks(self, n):
        self.layer()
        self.emit("pn%d" % self.pick([1, 2, 3, 4, 5, 6, 7, 8, 9]))
        for _ in range(min(n, self.left)):
            self.entity("pt %s %s %s %s %d" % (self.coord(), self.coord(), self.pick(["1", "2", "0.5"]),
                                               grid(self.between(0.0, 360.0), 15), int(self.r() * 19) - 7))

    def blocks(self, n):
        self.layer()
        self.pen()
        for _ in range(min(n, self.left)):
            self.entity("BL %s %s %s" % (self.coord(), self.coord(), self.pick(BLOCK_NAMES)))

    # ---- the file ---------------------------------------------------------------

    def header(self):
        self.emit(r"file=C:\図面\事務所 改修計画 A-101.zumen")
        self.emit("hk 0")
        self.emit("hs " + " ".join(self.pick(["1", "50", "100", "200"]) for _ in range(16)))
        self.emit("hzs 841 594")
        self.emit("hcw 1 1.5 2 2.5 3 3.5 4 5 7 10")
        self.emit("hch 1 1.5 2 2.5 3 3.5 4 5 7 10")
        self.emit("hcd 0 0 0 0 0 0.5 0.5 0.5 1 1")
        self.emit("hcc 1 1 2 2 3 3 4 5 6 7")
        self.emit("hn -42050 -29700 42050 29700")
        self.emit("hrgb " + " ".join(str(int(self.r() * 16777216)) for _ in range(356)))
        # The first attribute records are the host's current settings.
        self.emit("lg2")
        self.emit("ly5")
        self.emit("lc2")
        self.emit("lt1")
        self.emit("lw0")
        self.emit("cn3")
        self.emit('cn"$ＭＳ ゴシック')
        for g in range(16):
            self.emit("lg%X %d" % (g, self.pick([0, 1, 2, 2, 2])))
            self.emit("lgn%s" % GROUP_NAMES[g])
            for layer in range(16):
                self.emit("ly%X %d" % (layer, self.pick([0, 1, 2, 2, 2, 2])))
                self.emit("lyn%s" % LAYER_NAMES[(layer + g) % 16])
        self.emit("hp1 %s %s" % (self.coord(), self.coord()))
        self.emit("hp2 %s %s" % (self.coord(), self.coord()))
        self.emit("hp3ln %s %s" % (self.coord(), self.coord()))
        self.emit("hp4- %s %s" % (self.coord(), self.coord()))

    def body(self):
        # A family is chosen per run, weighted so that each family's share of
        # the entities comes out as in FAMILIES whatever its run length.
        cumulative = []
        total = 0.0
        for name, share in FAMILIES:
            longest = LONGEST_RUN.get(name, 30)
            total += share / ((longest + 1) / 2)
            cumulative.append((total, getattr(self, name), longest))
        while self.left > 0:
            roll = self.r() * total
            family, longest = next((f, n) for bound, f, n in cumulative if roll < bound)
            family(1 + int(self.r() * longest))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-n", "--entities", type=int, default=100000, help="number of entity records")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--encoding", choices=["cp932", "utf8"], default="cp932",
                        help="cp932 without byte-order mark (default) or UTF-8 with it")
    parser.add_argument("-o", "--output", help="file to write (default: standard output)")
    args = parser.parse_args()

    w = Writer(random.Random(args.seed), args.entities)
    w.header()
    w.body()
    text = "\r\n".join(w.out) + "\r\n"
    data = text.encode("cp932") if args.encoding == "cp932" else b"\xef\xbb\xbf" + text.encode("utf-8")
    if args.output:
        with open(args.output, "wb") as f:
            f.write(data)
    else:
        sys.stdout.buffer.write(data)


if __name__ == "__main__":
    main()
