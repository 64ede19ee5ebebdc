"""The C interface as ctypes sees it: the library found and loaded, the C
records, every function's prototype, result codes turned into exceptions,
texts and paths across the boundary. Private to the package."""
from __future__ import annotations

import ctypes
import os
import sys
from ctypes import POINTER, Structure, c_char_p, c_double, c_int, c_int32, c_size_t, c_void_p
from typing import Any, Callable, Optional, Union

from .errors import raise_for

PathArg = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]

LIBRARY_NAME = "jwwgaibu.dll" if sys.platform == "win32" else "libjwwgaibu.so.2"

# ---- The C records ------------------------------------------------------------------


class CAttr(Structure):
    _fields_ = [(n, c_int32) for n in ("IPNo", "LGrp", "Lay", "Col", "Ltp", "Wid", "Attr")]


def _record(name: str, fields: list) -> type:
    return type(name, (Structure,), {"_fields_": fields})


def _doubles(*names: str) -> list:
    return [(n, c_double) for n in names]


CHeader = _record("CHeader", [("MojiCode", c_int32), ("Jikukaku", c_double), ("LGrpScale", c_double * 16),
                              ("ZumenXsize", c_double), ("ZumenYsize", c_double), ("Zusun", c_int32)]
                  + _doubles("AreaX1", "AreaY1", "AreaX2", "AreaY2"))
CCurrent = _record("CCurrent", [(n, c_int32) for n in ("CurLGrp", "CurLay", "CurCol", "CurLtp", "CurWid", "CurMjs")]
                   + _doubles("CurMjsW", "CurMjsH", "CurMjsD") + [("CurMjsC", c_int32), ("WidF", c_int32)])
CMojisyu = _record("CMojisyu", _doubles("mw", "mh", "md") + [("mc", c_int32)])
CIndPoint = _record("CIndPoint", [("flg", c_int32)] + _doubles("x", "y") + [("sta", c_int32)])
CLine = _record("CLine", [("att", CAttr), ("CrvNo", c_int32)] + _doubles("x1", "y1", "x2", "y2"))
CCircle = _record("CCircle", [("att", CAttr)] + _doubles("cx", "cy", "cr"))
CArc = _record("CArc", [("att", CAttr)] + _doubles("cx", "cy", "cr", "sa", "ea", "he", "ka"))
CText = _record("CText", [("att", CAttr), ("no", c_int32), ("cc", c_int32), ("cn", c_int32)]
                + _doubles("mw", "mh", "md", "x1", "y1", "x2", "y2"))
CPnt = _record("CPnt", [("att", CAttr)] + _doubles("px", "py"))
CMark = _record("CMark", [("att", CAttr)] + _doubles("px", "py", "bai", "ang") + [("cod", c_int32)])
CDim = _record("CDim", [("att", CAttr), ("lin", CLine), ("txt", CText)])
CBlk = _record("CBlk", [("att", CAttr)] + _doubles("px", "py"))
CSld2 = _record("CSld2", [("att", CAttr), ("Color", c_int32)] + _doubles("x1", "y1", "x2", "y2"))
CSld3 = _record("CSld3", [("att", CAttr), ("Color", c_int32)] + _doubles("x1", "y1", "x2", "y2", "x3", "y3"))
CSld4 = _record("CSld4", [("att", CAttr), ("Color", c_int32)]
                + _doubles("x1", "y1", "x2", "y2", "x3", "y3", "x4", "y4"))
CSldC = _record("CSldC", [("att", CAttr), ("Color", c_int32)] + _doubles("cx", "cy", "cr", "he", "ka", "sa", "da")
                + [("fl", c_int32)])
CSldD = _record("CSldD", [("att", CAttr), ("Color", c_int32)]
                + _doubles("cx", "cy", "cr", "he", "ka", "sa", "da", "ri"))
CXY = _record("CXY", _doubles("x", "y"))
CBox = _record("CBox", _doubles("x0", "y0", "x1", "y1") + [("empty", c_int32)])
CTransform = _record("CTransform", [("kind", c_int32)] + _doubles("a", "b", "c", "d"))
CCheckInfo = _record("CCheckInfo", [("read", c_int32), ("encoding", c_int32), ("lines", c_size_t), ("hq", c_int32),
                                    ("kinds", c_size_t * 13), ("shapes", c_size_t), ("faults", c_size_t),
                                    ("well_formed", c_int32)])

# ---- The prototypes ------------------------------------------------------------------

H = c_void_p  # a jww_data* or jww_check*
I, D, S, T, Z = c_int32, c_double, c_size_t, c_char_p, POINTER(c_size_t)
BUF = [c_char_p, c_size_t, POINTER(c_size_t)]

# name: (result, arguments); every other function takes a handle and returns a code.
PROTOTYPES: dict = {
    "jww_result_text": (c_char_p, [c_int]),
    "jww_version": (c_char_p, []),
    "jww_interface_version": (I, []),
    "jww_new": (c_int, [POINTER(H)]),
    "jww_open": (c_int, [T, I, POINTER(H)]),
    "jww_read": (c_int, [H, T, I]),
    "jww_free": (None, [H]),
    "jww_errmsg": (c_char_p, [H]),
    "jww_file_error": (I, [H]),
    "jww_file_error_text": (c_char_p, [I]),
    "jww_data_init": (c_int, [H]),
    "jww_set_thread_count": (c_int, [H, I]),
    "jww_thread_count": (I, [H]),
    "jww_exe_folder": (c_int, BUF),
    "jww_get_header": (c_int, [H, POINTER(CHeader)]),
    "jww_set_header": (c_int, [H, POINTER(CHeader)]),
    "jww_get_current": (c_int, [H, POINTER(CCurrent)]),
    "jww_set_current": (c_int, [H, POINTER(CCurrent)]),
    "jww_get_mojisyu": (c_int, [H, I, POINTER(CMojisyu)]),
    "jww_set_mojisyu": (c_int, [H, I, POINTER(CMojisyu)]),
    "jww_indicated_point_count": (S, [H]),
    "jww_get_indicated_point": (c_int, [H, I, POINTER(CIndPoint)]),
    "jww_set_indicated_point": (c_int, [H, I, POINTER(CIndPoint)]),
    "jww_get_value": (c_int, [H, I, S, POINTER(c_int32)]),
    "jww_set_value": (c_int, [H, I, S, I]),
    "jww_get_text": (c_int, [H, I, S] + BUF),
    "jww_set_text": (c_int, [H, I, S, T]),
    "jww_entity_count": (S, [H]),
    "jww_entity_kind": (c_int, [H, S, POINTER(c_int32)]),
    "jww_command_count": (S, [H]),
    "jww_save": (c_int, [H, T]),
    "jww_entity_extent": (c_int, [H, S, POINTER(CBox)]),
    "jww_selection_extent": (c_int, [H, POINTER(CBox)]),
    "jww_text_box": (c_int, [H, S, CXY * 4]),
    "jww_transform_valid": (c_int, [POINTER(CTransform), POINTER(c_int32)]),
    "jww_transform_entity": (c_int, [H, S, POINTER(CTransform), POINTER(c_int32)]),
    "jww_transform_all": (c_int, [H, POINTER(CTransform), POINTER(c_int32), Z, Z, Z, Z]),
    "jww_float_str": (c_int, [D] + BUF),
    "jww_fixed_str": (c_int, [D, I] + BUF),
    "jww_to_float": (c_int, [T, POINTER(c_double)]),
    "jww_to_int": (c_int, [T, POINTER(c_int32)]),
    "jww_check_file": (c_int, [T, POINTER(H)]),
    "jww_check_bytes": (c_int, [c_char_p, S, POINTER(H)]),
    "jww_check_file_in": (c_int, [T, c_int32, POINTER(H)]),
    "jww_check_bytes_in": (c_int, [c_char_p, S, c_int32, POINTER(H)]),
    "jww_user_language": (c_int32, []),
    "jww_check_free": (None, [H]),
    "jww_check_get_info": (c_int, [H, POINTER(CCheckInfo)]),
    "jww_check_fault": (c_int, [H, S, Z] + BUF),
    "jww_check_summary": (c_int, [H] + BUF),
    "jww_write_host_file": (c_int, [H, T, I]),
}
for kind, record in (("line", CLine), ("circle", CCircle), ("arc", CArc), ("text_entity", CText), ("pnt", CPnt),
                     ("mark", CMark), ("dim", CDim), ("blk", CBlk), ("sld2", CSld2), ("sld3", CSld3),
                     ("sld4", CSld4), ("sldc", CSldC), ("sldd", CSldD)):
    PROTOTYPES[f"jww_get_{kind}"] = (c_int, [H, S, POINTER(record)])

# The commands and builders: the argument types after the handle, i for
# int32, d for double, t for a text.
COMMANDS = {
    "send_mem": "t", "s_init": "", "s_comment": "t", "s_area": "", "stop": "",
    "s_lgrp": "i", "s_lay": "i", "s_col": "ii", "s_ltp": "ii", "s_wid": "i", "s_cur_attr": "",
    "s_mjs": "idddii", "s_mbs": "i", "s_font": "t", "s_pcol": "ii", "s_scol": "i", "s_scol_rgb": "iii",
    "s_attr": "i", "s_attr5": "iiiii",
    "s_line": "dddd", "s_pline_start": "", "s_pline_end": "", "s_pline_reset": "", "s_pline_set": "dddd",
    "s_pline": "", "s_ten": "dd", "s_mark": "ddddi", "s_circle": "ddd", "s_arc": "ddddddd",
    "s_text": "iddddt", "s_dim": "ddddddddt", "s_solid2": "dddd", "s_solid3": "dddddd", "s_solid4": "dddddddd",
    "s_solid_c": "dddddddi", "s_solid_d": "dddddddi", "s_solid_o": "dddddddd", "s_solid_g": "dddddddd",
    "s_ent_all": "iiiiiiii", "s_ent_allp": "iiiiiiii",
    "a_lgrp": "i", "a_lay": "i", "a_col": "ii", "a_ltp": "ii", "a_wid": "i", "a_mjs": "idddii", "a_mbs": "i",
    "a_font": "t", "a_pcol": "ii", "a_scol": "i", "a_scol_rgb": "iii", "a_attr": "i",
    "a_line": "dddd", "a_ten": "dd", "a_mark": "ddddi", "a_circle": "ddd", "a_arc": "ddddddd",
    "a_text": "iddddt", "a_dim": "ddddddddt", "a_solid2": "dddd", "a_solid3": "dddddd", "a_solid4": "dddddddd",
    "a_solid_c": "dddddddi", "a_solid_d": "dddddddi", "a_solid_o": "dddddddd", "a_solid_g": "dddddddd",
}
_TYPES = {"i": c_int32, "d": c_double, "t": c_char_p}
for name, kinds in COMMANDS.items():
    PROTOTYPES[f"jww_{name}"] = (c_int, [H] + [_TYPES[k] for k in kinds])

# ---- Loading ---------------------------------------------------------------------------

_library: Optional[ctypes.CDLL] = None


def _candidates(path: Optional[PathArg]) -> list:
    if path is not None:
        return [os.fsdecode(path)]
    found = []
    if os.environ.get("JWWGAIBU_LIBRARY"):
        found.append(os.environ["JWWGAIBU_LIBRARY"])
    # Beside the package, then beside the running script (a tool's folder
    # holds the DLL), then wherever the system looks.
    found.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), LIBRARY_NAME))
    if sys.argv and sys.argv[0]:
        found.append(os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), LIBRARY_NAME))
    found.append(LIBRARY_NAME)
    return found


def load(path: Optional[PathArg] = None) -> ctypes.CDLL:
    """The C interface's library: path when given, else the first of
    $JWWGAIBU_LIBRARY, the one beside the package, the one beside the running
    script and the system's; loaded once, then kept."""
    global _library
    if _library is not None and path is None:
        return _library
    errors = []
    for candidate in _candidates(path):
        if os.path.dirname(candidate) and not os.path.exists(candidate):
            continue
        try:
            lib = ctypes.CDLL(candidate)
        except OSError as e:
            errors.append(f"{candidate}: {e}")
            continue
        for name, (restype, argtypes) in PROTOTYPES.items():
            fn = getattr(lib, name)
            fn.restype = restype
            fn.argtypes = argtypes
        _library = lib
        return lib
    raise OSError("the jwwgaibu library cannot be loaded: " + ("; ".join(errors) or f"no {LIBRARY_NAME} found"))


def lib() -> ctypes.CDLL:
    return _library if _library is not None else load()


# ---- Texts, paths and codes ------------------------------------------------------------------


def text_arg(s: str) -> bytes:
    """A text as the library takes it: UTF-8, a lone surrogate as U+FFFD
    (the library does the same with a sequence it cannot read). A NUL, which
    would end the text early, is refused."""
    if "\0" in s:
        raise ValueError("a text with a NUL character")
    try:
        return s.encode("utf-8")
    except UnicodeEncodeError:
        return s.encode("utf-16-le", "surrogatepass").decode("utf-16-le", "replace").encode("utf-8")


def path_arg(p: PathArg) -> bytes:
    """A file name as the library takes it: UTF-8 on Windows, the system's
    bytes elsewhere."""
    raw = os.fspath(p)
    if isinstance(raw, str):
        raw = raw.encode("utf-8") if sys.platform == "win32" else os.fsencode(raw)
    if b"\0" in raw:
        raise ValueError("a file name with a NUL character")
    return raw


def text_result(b: bytes) -> str:
    return b.decode("utf-8", "replace")


def path_result(b: bytes) -> str:
    return b.decode("utf-8", "replace") if sys.platform == "win32" else os.fsdecode(b)


def check(code: int, handle: Any = None) -> None:
    """Raises the exception of a result code, with the handle's reason."""
    if code != 0:
        l = lib()
        reason = text_result(l.jww_errmsg(handle)) if handle else text_result(l.jww_result_text(code))
        file_error = l.jww_file_error(handle) if handle else 0
        raise_for(code, reason or text_result(l.jww_result_text(code)), file_error)


def read_text(call: Callable[..., int], *args: Any, handle: Any = None) -> bytes:
    """A text the library writes into a caller's buffer: asked for its size,
    then read."""
    needed = c_size_t(0)
    code = call(*args, None, 0, ctypes.byref(needed))
    if code not in (0, 4):  # JWW_TOOSMALL is the answer to the first question
        check(code, handle)
    buf = ctypes.create_string_buffer(needed.value)
    check(call(*args, buf, needed.value, None), handle)
    return buf.raw[:needed.value - 1]
