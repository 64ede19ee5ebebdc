"""jwwgaibu: the exchange library of the host CAD program's external tools,
for Python, over its C interface (jwwgaibu.dll on Windows, libjwwgaibu.so
elsewhere) through ctypes: no compiler is needed where it runs.

A tool's run::

    import jwwgaibu

    with jwwgaibu.Exchange.open() as jg:      # JWC_TEMP.TXT beside the script
        if not jg.indicated_points():
            raise SystemExit(0)                # not accepted: the file stays
        jg.init()
        jg.current_attributes()
        for p in jg.indicated_points():
            jg.circle(p.x, p.y, 10)
        jg.save()

Every failure raises a JwwError (errors.py) with the library's reason.
Coordinates, sizes and angles are in the units the host wrote.
"""
from __future__ import annotations

import ctypes
import enum
import os
import sys
from ctypes import byref, c_double, c_int32, c_size_t, c_void_p
from dataclasses import dataclass, field
from typing import Iterator, List, Optional, Sequence, Tuple, Union

from . import _native as _n
from ._native import PathArg
from .errors import FileError, JwwError, KindError, MisuseError, NoMemoryError, NotNumberError, RangeError

__version__ = "2.0.0"
__all__ = [
    "Exchange", "Parts", "Kind", "HostEncoding", "Fit", "Transform", "TransformReport", "Box",
    "Attr", "Line", "Circle", "Arc", "Text", "Point", "Mark", "Dim", "Block", "Solid2", "Solid3", "Solid4",
    "RoundSolid", "RingSolid", "Entity", "IndicatedPoint", "Header", "Current", "TextKind", "CheckResult",
    "check_file", "check_bytes", "user_language", "ENGLISH", "JAPANESE", "float_str", "fixed_str", "to_float", "to_int", "exchange_path",
    "split_exchange_argument", "library_version", "load_library", "KEEP", "MAX_THREADS",
    "JwwError", "MisuseError", "RangeError", "KindError", "FileError", "NoMemoryError", "NotNumberError",
]

KEEP = -1
"""Keeps an entity's own attribute in the re-emitters (reemit_all)."""
MAX_THREADS = 16
"""The most threads a read or a re-emission uses."""


def load_library(path: Optional[PathArg] = None) -> None:
    """Loads the C interface's library from path, or from where it is found by
    default: $JWWGAIBU_LIBRARY, beside this package, beside the running
    script, then the system's search. Called by itself on first use."""
    _n.load(path)


def library_version() -> str:
    """The library's version, "MAJOR.MINOR.PATCH"."""
    return _n.text_result(_n.lib().jww_version())


class Parts(enum.IntEnum):
    """What a read takes of the exchange file."""
    ALL = 0           #: every record
    NO_ENTITIES = 1   #: everything but the entities, for a tool that only draws
    COMMANDS = 2      #: every record of a command file, what a tool wrote back


class Kind(enum.IntEnum):
    """The kind codes of the entity order list."""
    LINE = 1
    CIRCLE = 2
    ARC = 3
    TEXT = 4
    POINT = 5
    MARK = 6
    DIM = 7
    BLOCK = 8
    SOLID2 = 9
    SOLID3 = 10
    SOLID4 = 11
    SOLIDC = 12
    SOLIDE = 13
    SOLIDO = 14
    SOLIDG = 15


class HostEncoding(enum.IntEnum):
    """The encodings the host writes its exchange file in."""
    CP932 = 0      #: the ANSI code page, no byte-order mark
    UTF8_BOM = 1   #: UTF-8 with byte-order mark


class Fit(enum.IntEnum):
    """How an entity came through a transform."""
    EXACT = 0        #: its image, exactly
    MOVED_ONLY = 1   #: only its anchor point went where the transform takes it
    NONE = 2         #: nothing changed: the transform is not valid
    NOT_FINITE = 3   #: nothing changed: its image would not be finite


# ---- Records ------------------------------------------------------------------------------


@dataclass
class Attr:
    """The attributes every entity carries."""
    ip_no: int = 0   #: the indicated point it belongs to, 0 for none
    lgrp: int = 0    #: layer group 0..15
    lay: int = 0     #: layer 0..15
    col: int = 0     #: colour (texts: the text colour; points: the point colour)
    ltp: int = 0     #: line type
    wid: int = 0     #: line width
    attr: int = 0    #: mark bits 1, 2, 4, 8, 16


def _attr(a: _n.CAttr) -> Attr:
    return Attr(a.IPNo, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr)


@dataclass
class Line:
    """A straight line from (x1, y1) to (x2, y2); crv_no its polyline, 0 for none."""
    att: Attr
    crv_no: int
    x1: float
    y1: float
    x2: float
    y2: float
    kind: Kind = Kind.LINE


@dataclass
class Circle:
    """A circle: centre (cx, cy), radius cr."""
    att: Attr
    cx: float
    cy: float
    cr: float
    kind: Kind = Kind.CIRCLE


@dataclass
class Arc:
    """An arc of an ellipse: centre, radius cr, start sa and end ea, flatness he, tilt ka."""
    att: Attr
    cx: float
    cy: float
    cr: float
    sa: float
    ea: float
    he: float
    ka: float
    kind: Kind = Kind.ARC


@dataclass
class Text:
    """A text from (x1, y1) along the direction (x2, y2): key no, code cc, kind cn, sizes on paper."""
    att: Attr
    no: int
    cc: int
    cn: int
    mw: float
    mh: float
    md: float
    x1: float
    y1: float
    x2: float
    y2: float
    font: str = ""
    text: str = ""
    kind: Kind = Kind.TEXT


@dataclass
class Point:
    """A point (px, py)."""
    att: Attr
    px: float
    py: float
    kind: Kind = Kind.POINT


@dataclass
class Mark:
    """A mark at (px, py): scale bai, turn ang, shape code cod."""
    att: Attr
    px: float
    py: float
    bai: float
    ang: float
    cod: int
    kind: Kind = Kind.MARK


@dataclass
class Dim:
    """A dimension: its line and its text."""
    att: Attr
    line: Line
    text: Text
    kind: Kind = Kind.DIM


@dataclass
class Block:
    """A block: its insertion point and name (read, never written back)."""
    att: Attr
    px: float
    py: float
    name: str = ""
    kind: Kind = Kind.BLOCK


@dataclass
class Solid2:
    """A solid collapsed onto a segment; color the RGB value of colour 10."""
    att: Attr
    color: int
    x1: float
    y1: float
    x2: float
    y2: float
    kind: Kind = Kind.SOLID2


@dataclass
class Solid3:
    """A three-cornered solid."""
    att: Attr
    color: int
    x1: float
    y1: float
    x2: float
    y2: float
    x3: float
    y3: float
    kind: Kind = Kind.SOLID3


@dataclass
class Solid4:
    """A four-cornered solid."""
    att: Attr
    color: int
    x1: float
    y1: float
    x2: float
    y2: float
    x3: float
    y3: float
    x4: float
    y4: float
    kind: Kind = Kind.SOLID4


@dataclass
class RoundSolid:
    """An "sc" or "se" solid (kind tells): the ellipse filled from sa over da; fl its code."""
    att: Attr
    color: int
    cx: float
    cy: float
    cr: float
    he: float
    ka: float
    sa: float
    da: float
    fl: int
    kind: Kind = Kind.SOLIDC


@dataclass
class RingSolid:
    """An "so" or "sg" solid (kind tells): the ring down to the inner radius ri."""
    att: Attr
    color: int
    cx: float
    cy: float
    cr: float
    he: float
    ka: float
    sa: float
    da: float
    ri: float
    kind: Kind = Kind.SOLIDO


Entity = Union[Line, Circle, Arc, Text, Point, Mark, Dim, Block, Solid2, Solid3, Solid4, RoundSolid, RingSolid]


def _line(r: _n.CLine) -> Line:
    return Line(_attr(r.att), r.CrvNo, r.x1, r.y1, r.x2, r.y2)


def _text(r: _n.CText) -> Text:
    return Text(_attr(r.att), r.no, r.cc, r.cn, r.mw, r.mh, r.md, r.x1, r.y1, r.x2, r.y2)


# kind: (C getter, C record, maker of the Python record)
_GETTERS = {
    Kind.LINE: ("jww_get_line", _n.CLine, _line),
    Kind.CIRCLE: ("jww_get_circle", _n.CCircle, lambda r: Circle(_attr(r.att), r.cx, r.cy, r.cr)),
    Kind.ARC: ("jww_get_arc", _n.CArc, lambda r: Arc(_attr(r.att), r.cx, r.cy, r.cr, r.sa, r.ea, r.he, r.ka)),
    Kind.TEXT: ("jww_get_text_entity", _n.CText, _text),
    Kind.POINT: ("jww_get_pnt", _n.CPnt, lambda r: Point(_attr(r.att), r.px, r.py)),
    Kind.MARK: ("jww_get_mark", _n.CMark, lambda r: Mark(_attr(r.att), r.px, r.py, r.bai, r.ang, r.cod)),
    Kind.DIM: ("jww_get_dim", _n.CDim, lambda r: Dim(_attr(r.att), _line(r.lin), _text(r.txt))),
    Kind.BLOCK: ("jww_get_blk", _n.CBlk, lambda r: Block(_attr(r.att), r.px, r.py)),
    Kind.SOLID2: ("jww_get_sld2", _n.CSld2, lambda r: Solid2(_attr(r.att), r.Color, r.x1, r.y1, r.x2, r.y2)),
    Kind.SOLID3: ("jww_get_sld3", _n.CSld3,
                  lambda r: Solid3(_attr(r.att), r.Color, r.x1, r.y1, r.x2, r.y2, r.x3, r.y3)),
    Kind.SOLID4: ("jww_get_sld4", _n.CSld4,
                  lambda r: Solid4(_attr(r.att), r.Color, r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4)),
}
for _k in (Kind.SOLIDC, Kind.SOLIDE):
    _GETTERS[_k] = ("jww_get_sldc", _n.CSldC, lambda r, k=_k: RoundSolid(
        _attr(r.att), r.Color, r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.fl, k))
for _k in (Kind.SOLIDO, Kind.SOLIDG):
    _GETTERS[_k] = ("jww_get_sldd", _n.CSldD, lambda r, k=_k: RingSolid(
        _attr(r.att), r.Color, r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri, k))

# The text fields of the C interface.
_ZUMEN_FILE, _CUR_FONT, _LGRP_NAME, _LAY_NAME, _COMMAND, _ENT_TEXT, _ENT_FONT, _BLOCK_NAME = range(1, 9)
_LGRP_STATE, _LAY_STATE, _RGB = 1, 2, 3


@dataclass
class IndicatedPoint:
    """An indicated point: its number n, where, and how (sta: 0 none, 1 "-", 2 "ln", 3 "ci", 4 "ch")."""
    n: int
    x: float
    y: float
    sta: int = 0
    given: bool = True


@dataclass
class Header:
    """The header settings of the exchange file."""
    moji_code: bool = False                     #: read as UTF-8; written back as UTF-8
    jikukaku: float = 0.0                       #: axis angle ("hk")
    lgrp_scale: List[float] = field(default_factory=lambda: [1.0] * 16)  #: layer-group scales ("hs")
    zumen_xsize: float = 0.0                    #: sheet size ("hzs")
    zumen_ysize: float = 0.0
    zusun: bool = False                         #: "bz" seen
    area: Tuple[float, float, float, float] = (0.0, 0.0, 0.0, 0.0)  #: "hn": x1, y1, x2, y2


@dataclass
class Current:
    """The host's current settings, and whether its file carried a line width."""
    lgrp: int = 0
    lay: int = 0
    col: int = 0
    ltp: int = 0
    wid: int = 0
    mjs: int = 0
    mjs_w: float = 0.0
    mjs_h: float = 0.0
    mjs_d: float = 0.0
    mjs_c: int = 0
    wid_f: bool = False


@dataclass
class TextKind:
    """A text kind of the table: width, height, spacing, colour."""
    mw: float
    mh: float
    md: float
    mc: int


@dataclass
class Box:
    """An axis-parallel box; empty when nothing is in it."""
    x0: float
    y0: float
    x1: float
    y1: float
    empty: bool


@dataclass
class TransformReport:
    """What a transform of the whole selection did."""
    applied: bool                 #: False: the transform is not valid, nothing changed
    moved_only: List[int]         #: positions of the entities only moved
    not_finite: List[int]         #: positions of those left as they were


class Transform:
    """An affine map of the plane, made by one of the class methods."""

    def __init__(self, kind: int, a: float = 0.0, b: float = 0.0, c: float = 0.0, d: float = 0.0) -> None:
        self._c = _n.CTransform(kind, a, b, c, d)

    @classmethod
    def move(cls, dx: float, dy: float) -> "Transform":
        """By (dx, dy)."""
        return cls(1, dx, dy)

    @classmethod
    def rotate(cls, cx: float, cy: float, deg: float) -> "Transform":
        """Counter-clockwise by deg degrees about (cx, cy)."""
        return cls(2, cx, cy, deg)

    @classmethod
    def scale(cls, cx: float, cy: float, s: float) -> "Transform":
        """By s about (cx, cy)."""
        return cls(3, cx, cy, s)

    @classmethod
    def mirror(cls, x1: float, y1: float, x2: float, y2: float) -> "Transform":
        """In the line through (x1, y1) and (x2, y2)."""
        return cls(4, x1, y1, x2, y2)

    @classmethod
    def scale_xy(cls, cx: float, cy: float, sx: float, sy: float) -> "Transform":
        """By sx along x and sy along y about (cx, cy)."""
        return cls(5, cx, cy, sx, sy)

    @property
    def valid(self) -> bool:
        """Whether it changes anything (finite numbers, no scale of 0, a mirror line of two points)."""
        v = c_int32(0)
        _n.check(_n.lib().jww_transform_valid(byref(self._c), byref(v)))
        return bool(v.value)


@dataclass
class CheckResult:
    """What a check of a command file found."""
    read: bool
    encoding: int               #: 0 code page 932, 1 UTF-8 with BOM, 2 UTF-16, 3 UTF-32
    lines: int
    hq: bool                    #: the single line "hq"
    kinds: List[int]            #: commands by kind: line, polyline, circle, arc, text, dimension, point,
                                #: mark, solid, round solid, attribute, comment, frame
    shapes: int
    faults: List[Tuple[int, str]]  #: (line, what), line 0 for the file as a whole
    summary: str

    @property
    def well_formed(self) -> bool:
        """Read, and no fault."""
        return self.read and not self.faults


def _check_result(handle: c_void_p) -> CheckResult:
    l = _n.lib()
    try:
        info = _n.CCheckInfo()
        _n.check(l.jww_check_get_info(handle, byref(info)))
        faults = []
        for i in range(info.faults):
            line = c_size_t(0)
            what = _n.read_text(lambda *a: l.jww_check_fault(handle, i, byref(line), *a))
            faults.append((line.value, _n.text_result(what)))
        summary = _n.text_result(_n.read_text(lambda *a: l.jww_check_summary(handle, *a)))
        return CheckResult(bool(info.read), info.encoding, info.lines, bool(info.hq), list(info.kinds),
                           info.shapes, faults, summary)
    finally:
        l.jww_check_free(handle)


# The languages a check words its faults and summary in.
ENGLISH = "en"
JAPANESE = "ja"
_LANGUAGES = {ENGLISH: 0, JAPANESE: 1}


def user_language() -> str:
    """The user's language, JAPANESE under a Japanese locale (on Windows the
    user's interface language), else ENGLISH: what the kit speaks."""
    return JAPANESE if _n.lib().jww_user_language() == _LANGUAGES[JAPANESE] else ENGLISH


def _language(language: str) -> int:
    if language not in _LANGUAGES:
        raise ValueError(f"no language {language!r}: {ENGLISH!r} or {JAPANESE!r}")
    return _LANGUAGES[language]


def check_file(path: PathArg, language: str = ENGLISH) -> CheckResult:
    """Checks the command file at path as the host reads it (read False, one
    fault at line 0, when it cannot be read); the faults and the summary in
    language (ENGLISH, or JAPANESE; user_language() for the kit's)."""
    h = c_void_p()
    _n.check(_n.lib().jww_check_file_in(_n.path_arg(path), _language(language), byref(h)))
    return _check_result(h)


def check_bytes(data: bytes, language: str = ENGLISH) -> CheckResult:
    """Checks the bytes of a command file, worded in language as check_file."""
    h = c_void_p()
    _n.check(_n.lib().jww_check_bytes_in(bytes(data), len(data), _language(language), byref(h)))
    return _check_result(h)


def float_str(v: float) -> str:
    """The shortest text that reads back as v, with a full stop, as the commands write numbers."""
    return _n.text_result(_n.read_text(_n.lib().jww_float_str, float(v)))


def fixed_str(v: float, decimals: int) -> str:
    """v with the given number of decimals."""
    return _n.text_result(_n.read_text(_n.lib().jww_fixed_str, float(v), int(decimals)))


def to_float(text: str) -> float:
    """The number the whole text is, as the host reads it; NotNumberError when it is none."""
    v = c_double(0.0)
    _n.check(_n.lib().jww_to_float(_n.text_arg(text), byref(v)))
    return v.value


def to_int(text: str) -> int:
    """The integer the whole text is; NotNumberError when it is none."""
    v = c_int32(0)
    _n.check(_n.lib().jww_to_int(_n.text_arg(text), byref(v)))
    return v.value


def exchange_path() -> str:
    """JWC_TEMP.TXT beside the running script, where the host puts it (as
    ExeFolder finds it for a compiled tool)."""
    script = sys.argv[0] if sys.argv and sys.argv[0] else "."
    return os.path.join(os.path.dirname(os.path.abspath(script)), "JWC_TEMP.TXT")


def split_exchange_argument(args: Sequence[str]) -> Tuple[List[str], Optional[str]]:
    """The arguments without the exchange file, and the file: the host runs a
    script with its options first and JWC_TEMP.TXT last; a script started
    through the launcher gets only its options."""
    rest = list(args)
    if rest and os.path.basename(rest[-1]).upper() == "JWC_TEMP.TXT":
        path = rest.pop()
        return rest, path
    return rest, None


class Exchange:
    """The exchange object: what the host wrote, the commands a tool sends,
    the entities it builds; released by close() or a with block."""

    def __init__(self) -> None:
        """An empty object, every setting at its default."""
        self._h = c_void_p()
        self.path: Optional[str] = None
        _n.check(_n.lib().jww_new(byref(self._h)))

    @classmethod
    def open(cls, path: Optional[PathArg] = None, parts: Parts = Parts.ALL) -> "Exchange":
        """An object with the exchange file read into it: path, or
        exchange_path() beside the running script. FileError when it cannot be
        read. save() writes back to the same file by default."""
        jg = cls()
        jg.read(exchange_path() if path is None else path, parts)
        return jg

    def read(self, path: PathArg, parts: Parts = Parts.ALL) -> None:
        """Reads the exchange file at path, adding to what the object holds;
        FileError, the object as it was, when it cannot be read."""
        self._call("jww_read", _n.path_arg(path), int(parts))
        self.path = os.fsdecode(path)

    def close(self) -> None:
        """Releases the object; it can be used no more."""
        if self._h:
            _n.lib().jww_free(self._h)
            self._h = c_void_p()

    def __enter__(self) -> "Exchange":
        return self

    def __exit__(self, *exc: object) -> None:
        self.close()

    def __del__(self) -> None:
        try:
            self.close()
        except Exception:
            pass

    def _call(self, name: str, *args: object) -> None:
        if not self._h:
            raise MisuseError("the exchange object is closed", 1)
        _n.check(getattr(_n.lib(), name)(self._h, *args), self._h)

    def _text(self, field_: int, index: int = 0) -> str:
        if not self._h:
            raise MisuseError("the exchange object is closed", 1)
        l = _n.lib()
        return _n.text_result(_n.read_text(l.jww_get_text, self._h, field_, index, handle=self._h))

    def _value(self, field_: int, index: int) -> int:
        v = c_int32(0)
        self._call("jww_get_value", field_, index, byref(v))
        return v.value

    # ---- Settings and tables ---------------------------------------------------------

    def data_init(self) -> None:
        """Restores every default and empties every list and buffer."""
        self._call("jww_data_init")

    @property
    def thread_count(self) -> int:
        """Threads a large read or re-emission may use: 0 the hardware's count, 1 the caller's alone."""
        return _n.lib().jww_thread_count(self._h)

    @thread_count.setter
    def thread_count(self, n: int) -> None:
        self._call("jww_set_thread_count", int(n))

    @property
    def header(self) -> Header:
        """The header settings (a copy; assign one to change them)."""
        c = _n.CHeader()
        self._call("jww_get_header", byref(c))
        return Header(bool(c.MojiCode), c.Jikukaku, list(c.LGrpScale), c.ZumenXsize, c.ZumenYsize, bool(c.Zusun),
                      (c.AreaX1, c.AreaY1, c.AreaX2, c.AreaY2))

    @header.setter
    def header(self, h: Header) -> None:
        c = _n.CHeader(int(h.moji_code), h.jikukaku, (ctypes.c_double * 16)(*h.lgrp_scale), h.zumen_xsize,
                       h.zumen_ysize, int(h.zusun), *h.area)
        self._call("jww_set_header", byref(c))

    @property
    def current(self) -> Current:
        """The host's current settings (a copy; assign one to change them)."""
        c = _n.CCurrent()
        self._call("jww_get_current", byref(c))
        return Current(c.CurLGrp, c.CurLay, c.CurCol, c.CurLtp, c.CurWid, c.CurMjs, c.CurMjsW, c.CurMjsH,
                       c.CurMjsD, c.CurMjsC, bool(c.WidF))

    @current.setter
    def current(self, v: Current) -> None:
        c = _n.CCurrent(v.lgrp, v.lay, v.col, v.ltp, v.wid, v.mjs, v.mjs_w, v.mjs_h, v.mjs_d, v.mjs_c, int(v.wid_f))
        self._call("jww_set_current", byref(c))

    def text_kind_of(self, k: int) -> TextKind:
        """Text kind k, 1..10, of the table."""
        c = _n.CMojisyu()
        self._call("jww_get_mojisyu", int(k), byref(c))
        return TextKind(c.mw, c.mh, c.md, c.mc)

    def set_text_kind_of(self, k: int, t: TextKind) -> None:
        """Sets text kind k, 1..10, of the table."""
        self._call("jww_set_mojisyu", int(k), byref(_n.CMojisyu(t.mw, t.mh, t.md, t.mc)))

    @property
    def zumen_file(self) -> str:
        """The drawing's file name."""
        return self._text(_ZUMEN_FILE)

    @zumen_file.setter
    def zumen_file(self, s: str) -> None:
        self._call("jww_set_text", _ZUMEN_FILE, 0, _n.text_arg(s))

    @property
    def cur_font(self) -> str:
        """The host's current font."""
        return self._text(_CUR_FONT)

    @cur_font.setter
    def cur_font(self, s: str) -> None:
        self._call("jww_set_text", _CUR_FONT, 0, _n.text_arg(s))

    def layer_group_name(self, g: int) -> str:
        """The name of layer group g, 0..15."""
        return self._text(_LGRP_NAME, g)

    def set_layer_group_name(self, g: int, name: str) -> None:
        """Names layer group g."""
        self._call("jww_set_text", _LGRP_NAME, int(g), _n.text_arg(name))

    def layer_name(self, g: int, lay: int) -> str:
        """The name of layer lay of group g."""
        return self._text(_LAY_NAME, g * 16 + lay)

    def set_layer_name(self, g: int, lay: int, name: str) -> None:
        """Names layer lay of group g."""
        self._call("jww_set_text", _LAY_NAME, int(g * 16 + lay), _n.text_arg(name))

    def layer_group_state(self, g: int) -> int:
        """The state of layer group g."""
        return self._value(_LGRP_STATE, g)

    def set_layer_group_state(self, g: int, state: int) -> None:
        """Sets the state of layer group g."""
        self._call("jww_set_value", _LGRP_STATE, int(g), int(state))

    def layer_state(self, g: int, lay: int) -> int:
        """The state of layer lay of group g."""
        return self._value(_LAY_STATE, g * 16 + lay)

    def set_layer_state(self, g: int, lay: int, state: int) -> None:
        """Sets the state of layer lay of group g."""
        self._call("jww_set_value", _LAY_STATE, int(g * 16 + lay), int(state))

    def rgb(self, i: int) -> int:
        """The "hrgb" value i, 1..356."""
        return self._value(_RGB, i)

    def set_rgb(self, i: int, value: int) -> None:
        """Sets the "hrgb" value i."""
        self._call("jww_set_value", _RGB, int(i), int(value))

    def indicated_points(self) -> List[IndicatedPoint]:
        """The indicated points 1, 2, 3 ... up to the first the host did not give."""
        n = _n.lib().jww_indicated_point_count(self._h)
        return [self.indicated_point(k) for k in range(1, n + 1)]

    def indicated_point(self, n: int) -> IndicatedPoint:
        """Indicated point n, 1..99, given or not."""
        c = _n.CIndPoint()
        self._call("jww_get_indicated_point", int(n), byref(c))
        return IndicatedPoint(n, c.x, c.y, c.sta, bool(c.flg))

    def set_indicated_point(self, n: int, x: float, y: float, sta: int = 0, given: bool = True) -> None:
        """Sets indicated point n, 1..99."""
        self._call("jww_set_indicated_point", int(n), byref(_n.CIndPoint(int(given), x, y, sta)))

    # ---- Entities ------------------------------------------------------------------------

    def entity_count(self) -> int:
        """How many entities the order list holds."""
        return _n.lib().jww_entity_count(self._h)

    def __len__(self) -> int:
        return self.entity_count()

    def entity_kind(self, pos: int) -> Kind:
        """The kind of the entity at position pos."""
        k = c_int32(0)
        self._call("jww_entity_kind", int(pos), byref(k))
        return Kind(k.value)

    def entity(self, pos: int) -> Entity:
        """The entity at position pos of the order list, as its record (texts and names included)."""
        kind = self.entity_kind(pos)
        getter, record, make = _GETTERS[kind]
        c = record()
        self._call(getter, int(pos), byref(c))
        e = make(c)
        if isinstance(e, Text):
            e.text, e.font = self._text(_ENT_TEXT, pos), self._text(_ENT_FONT, pos)
        elif isinstance(e, Dim):
            e.text.text, e.text.font = self._text(_ENT_TEXT, pos), self._text(_ENT_FONT, pos)
        elif isinstance(e, Block):
            e.name = self._text(_BLOCK_NAME, pos)
        return e

    def entities(self) -> Iterator[Entity]:
        """Every entity in the order read or built."""
        for pos in range(self.entity_count()):
            yield self.entity(pos)

    def entity_extent(self, pos: int) -> Box:
        """The box of the entity at pos."""
        b = _n.CBox()
        self._call("jww_entity_extent", int(pos), byref(b))
        return Box(b.x0, b.y0, b.x1, b.y1, bool(b.empty))

    def selection_extent(self) -> Box:
        """The box around every entity; empty without entities."""
        b = _n.CBox()
        self._call("jww_selection_extent", byref(b))
        return Box(b.x0, b.y0, b.x1, b.y1, bool(b.empty))

    def text_box(self, pos: int) -> List[Tuple[float, float]]:
        """The corners of the text (or a dimension's text) at pos as the host draws it:
        start, end of the baseline, end of the top, start of the top."""
        corners = (_n.CXY * 4)()
        self._call("jww_text_box", int(pos), corners)
        return [(c.x, c.y) for c in corners]

    def transform_entity(self, pos: int, t: Transform) -> Fit:
        """Transforms the entity at pos in place."""
        fit = c_int32(0)
        self._call("jww_transform_entity", int(pos), byref(t._c), byref(fit))
        return Fit(fit.value)

    def transform_all(self, t: Transform) -> TransformReport:
        """Transforms every entity; the report lists those it could not take whole."""
        n = max(self.entity_count(), 1)
        moved, stuck = (c_size_t * n)(), (c_size_t * n)()
        nm, ns, applied = c_size_t(0), c_size_t(0), c_int32(0)
        self._call("jww_transform_all", byref(t._c), byref(applied), moved, byref(nm), stuck, byref(ns))
        return TransformReport(bool(applied.value), list(moved[:nm.value]), list(stuck[:ns.value]))

    # ---- The command buffer and the write-back ----------------------------------------

    def commands(self) -> List[str]:
        """The commands sent so far, one line each."""
        return [self._text(_COMMAND, i) for i in range(_n.lib().jww_command_count(self._h))]

    def save(self, path: Optional[PathArg] = None) -> None:
        """Writes the commands into path, by default the file read: "hq" when none was
        sent. FileError when it fails; the file is deleted then, so that no partly
        written file remains. A tool that ends without save leaves the host's file
        as it was: the run is not accepted."""
        target = path if path is not None else self.path
        if target is None:
            raise MisuseError("no file to save into: none was read and none is given", 1)
        self._call("jww_save", _n.path_arg(target))

    def write_host_file(self, path: PathArg, encoding: HostEncoding = HostEncoding.CP932) -> None:
        """Writes the exchange file of this drawing as the host writes it (a tool's input made without the host)."""
        self._call("jww_write_host_file", _n.path_arg(path), int(encoding))

    def send(self, line: str) -> None:
        """Appends line to the buffer as it stands (SendMem)."""
        self._call("jww_send_mem", _n.text_arg(line))

    def init(self) -> None:
        """Starts the output: the next attribute commands write whatever the value."""
        self._call("jww_s_init")

    def comment(self, text: str) -> None:
        """A comment line the host ignores."""
        self._call("jww_s_comment", _n.text_arg(text))

    def area(self) -> None:
        """The host's area as "hn"."""
        self._call("jww_s_area")

    def stop(self) -> None:
        """Discards every buffered command."""
        self._call("jww_stop")

    # ---- Attribute commands ----------------------------------------------------------------

    def layer_group(self, lgrp: int) -> None:
        """Layer group of what follows."""
        self._call("jww_s_lgrp", lgrp)

    def layer(self, lay: int) -> None:
        """Layer of what follows."""
        self._call("jww_s_lay", lay)

    def colour(self, col: int, mode: int = 0) -> None:
        """Line colour (mode 1: the caller's numbering)."""
        self._call("jww_s_col", col, mode)

    def line_type(self, ltp: int, mode: int = 0) -> None:
        """Line type (mode 1: the caller's numbering)."""
        self._call("jww_s_ltp", ltp, mode)

    def width(self, wid: int) -> None:
        """Line width; -1 the host's current one; nothing when the host's file had none."""
        self._call("jww_s_wid", wid)

    def current_attributes(self) -> None:
        """The host's current layer group, layer, colour, line type and width."""
        self._call("jww_s_cur_attr")

    def text_kind(self, mjs: int, mw: float = 0.0, mh: float = 0.0, md: float = 0.0, col: int = 0,
                  mode: int = 0) -> None:
        """Text kind 1..10, or 0 with its own sizes and colour."""
        self._call("jww_s_mjs", mjs, mw, mh, md, col, mode)

    def text_code(self, mbs: int) -> None:
        """Text code 0..8."""
        self._call("jww_s_mbs", mbs)

    def font(self, name: str = "") -> None:
        """Font; "" the host's current one."""
        self._call("jww_s_font", _n.text_arg(name))

    def point_colour(self, col: int, mode: int = 0) -> None:
        """Colour of points and marks."""
        self._call("jww_s_pcol", col, mode)

    def solid_colour(self, rgb: int) -> None:
        """Solid colour r + g * 256 + b * 65536."""
        self._call("jww_s_scol", rgb)

    def solid_colour_rgb(self, r: int, g: int, b: int) -> None:
        """Solid colour from its components."""
        self._call("jww_s_scol_rgb", r, g, b)

    def marks(self, att: int) -> None:
        """Entity marks z1..z5 for the bits 1, 2, 4, 8, 16 of att."""
        self._call("jww_s_attr", att)

    # ---- Shapes --------------------------------------------------------------------------

    def line(self, x1: float, y1: float, x2: float, y2: float) -> None:
        """A line; nothing when its ends coincide."""
        self._call("jww_s_line", x1, y1, x2, y2)

    def polyline_start(self) -> None:
        """"pl": the lines up to polyline_end form one polyline."""
        self._call("jww_s_pline_start")

    def polyline_end(self) -> None:
        """"#": ends the polyline."""
        self._call("jww_s_pline_end")

    def polyline_reset(self) -> None:
        """Empties the polyline buffer."""
        self._call("jww_s_pline_reset")

    def polyline_add(self, x1: float, y1: float, x2: float, y2: float) -> None:
        """Adds a segment to the polyline buffer."""
        self._call("jww_s_pline_set", x1, y1, x2, y2)

    def polyline(self) -> None:
        """Writes the polyline buffer as one polyline."""
        self._call("jww_s_pline")

    def point(self, x: float, y: float) -> None:
        """A point."""
        self._call("jww_s_ten", x, y)

    def mark(self, x: float, y: float, bai: float, ang: float, cod: int) -> None:
        """A mark: scale bai, turn ang, shape code cod."""
        self._call("jww_s_mark", x, y, bai, ang, cod)

    def circle(self, x: float, y: float, r: float) -> None:
        """A circle."""
        self._call("jww_s_circle", x, y, r)

    def arc(self, x: float, y: float, r: float, sa: float, ea: float, h: float = 1.0, ka: float = 0.0) -> None:
        """An arc: start and end angle, flatness h, tilt ka."""
        self._call("jww_s_arc", x, y, r, sa, ea, h, ka)

    def text(self, x1: float, y1: float, x2: float, y2: float, text: str, no: int = 0) -> None:
        """A text from (x1, y1) along the direction (x2, y2); no the key 0..9."""
        self._call("jww_s_text", no, x1, y1, x2, y2, _n.text_arg(text))

    def dim(self, lx1: float, ly1: float, lx2: float, ly2: float, tx1: float, ty1: float, tx2: float,
            ty2: float, text: str = "") -> None:
        """A dimension: its line, its text's start and direction, its text ("" the length)."""
        self._call("jww_s_dim", lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, _n.text_arg(text))

    def solid2(self, x1: float, y1: float, x2: float, y2: float) -> None:
        """A solid between two corners."""
        self._call("jww_s_solid2", x1, y1, x2, y2)

    def solid3(self, x1: float, y1: float, x2: float, y2: float, x3: float, y3: float) -> None:
        """A three-cornered solid."""
        self._call("jww_s_solid3", x1, y1, x2, y2, x3, y3)

    def solid4(self, x1: float, y1: float, x2: float, y2: float, x3: float, y3: float, x4: float,
               y4: float) -> None:
        """A four-cornered solid, corners in order round it."""
        self._call("jww_s_solid4", x1, y1, x2, y2, x3, y3, x4, y4)

    def solid_c(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float, cod: int) -> None:
        """A round solid "sc" (cod 100, 5, 0, -1)."""
        self._call("jww_s_solid_c", x, y, r, h, ka, sa, da, cod)

    def solid_d(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float, cod: int) -> None:
        """A round solid "se" (cod 100, 0)."""
        self._call("jww_s_solid_d", x, y, r, h, ka, sa, da, cod)

    def solid_o(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float, ri: float) -> None:
        """A ring solid "so" down to the inner radius ri."""
        self._call("jww_s_solid_o", x, y, r, h, ka, sa, da, ri)

    def solid_g(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float, ri: float) -> None:
        """A ring solid "sg"."""
        self._call("jww_s_solid_g", x, y, r, h, ka, sa, da, ri)

    # ---- Re-emission ---------------------------------------------------------------------

    def reemit_all(self, lgrp: int = KEEP, lay: int = KEEP, col: int = KEEP, ltp: int = KEEP, wid: int = KEEP,
                   text_col: int = KEEP, text_code: int = KEEP, solid_colour: int = 0) -> None:
        """Every stored entity with the attributes it needs; each argument replaces one
        attribute of every entity or is KEEP (solid_colour is read while col is 10)."""
        self._call("jww_s_ent_all", lgrp, lay, col, ltp, wid, text_col, text_code, solid_colour)

    def reemit_all_polylines(self, lgrp: int = KEEP, lay: int = KEEP, col: int = KEEP, ltp: int = KEEP,
                             wid: int = KEEP, text_col: int = KEEP, text_code: int = KEEP,
                             solid_colour: int = 0) -> None:
        """As reemit_all, each polyline read written as one block again."""
        self._call("jww_s_ent_allp", lgrp, lay, col, ltp, wid, text_col, text_code, solid_colour)

    # ---- Building in memory ----------------------------------------------------------------

    def set_layer_group(self, lgrp: int) -> None:
        """Layer group of the entities built next."""
        self._call("jww_a_lgrp", lgrp)

    def set_layer(self, lay: int) -> None:
        """Layer of the entities built next."""
        self._call("jww_a_lay", lay)

    def set_colour(self, col: int, mode: int = 0) -> None:
        """Colour of the entities built next."""
        self._call("jww_a_col", col, mode)

    def set_line_type(self, ltp: int, mode: int = 0) -> None:
        """Line type of the entities built next."""
        self._call("jww_a_ltp", ltp, mode)

    def set_width(self, wid: int) -> None:
        """Line width of the entities built next."""
        self._call("jww_a_wid", wid)

    def set_text_kind(self, mjs: int, mw: float = 0.0, mh: float = 0.0, md: float = 0.0, col: int = 0,
                      mode: int = 0) -> None:
        """Text kind of the texts built next."""
        self._call("jww_a_mjs", mjs, mw, mh, md, col, mode)

    def set_text_code(self, mbs: int) -> None:
        """Text code of the texts built next."""
        self._call("jww_a_mbs", mbs)

    def set_font(self, name: str = "") -> None:
        """Font of the texts built next."""
        self._call("jww_a_font", _n.text_arg(name))

    def set_point_colour(self, col: int, mode: int = 0) -> None:
        """Colour of the points and marks built next."""
        self._call("jww_a_pcol", col, mode)

    def set_solid_colour(self, rgb: int) -> None:
        """Solid colour of the solids built next."""
        self._call("jww_a_scol", rgb)

    def set_solid_colour_rgb(self, r: int, g: int, b: int) -> None:
        """Solid colour from its components."""
        self._call("jww_a_scol_rgb", r, g, b)

    def set_marks(self, att: int) -> None:
        """Mark bits of every entity built from now on."""
        self._call("jww_a_attr", att)

    def add_line(self, x1: float, y1: float, x2: float, y2: float) -> None:
        """Appends a line, as if read."""
        self._call("jww_a_line", x1, y1, x2, y2)

    def add_point(self, x: float, y: float) -> None:
        """Appends a point."""
        self._call("jww_a_ten", x, y)

    def add_mark(self, x: float, y: float, bai: float, ang: float, cod: int) -> None:
        """Appends a mark."""
        self._call("jww_a_mark", x, y, bai, ang, cod)

    def add_circle(self, x: float, y: float, r: float) -> None:
        """Appends a circle."""
        self._call("jww_a_circle", x, y, r)

    def add_arc(self, x: float, y: float, r: float, sa: float, ea: float, h: float = 1.0, ka: float = 0.0) -> None:
        """Appends an arc."""
        self._call("jww_a_arc", x, y, r, sa, ea, h, ka)

    def add_text(self, x1: float, y1: float, x2: float, y2: float, text: str, no: int = 0) -> None:
        """Appends a text."""
        self._call("jww_a_text", no, x1, y1, x2, y2, _n.text_arg(text))

    def add_dim(self, lx1: float, ly1: float, lx2: float, ly2: float, tx1: float, ty1: float, tx2: float,
                ty2: float, text: str = "") -> None:
        """Appends a dimension."""
        self._call("jww_a_dim", lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, _n.text_arg(text))

    def add_solid2(self, x1: float, y1: float, x2: float, y2: float) -> None:
        """Appends a two-cornered solid."""
        self._call("jww_a_solid2", x1, y1, x2, y2)

    def add_solid3(self, x1: float, y1: float, x2: float, y2: float, x3: float, y3: float) -> None:
        """Appends a three-cornered solid."""
        self._call("jww_a_solid3", x1, y1, x2, y2, x3, y3)

    def add_solid4(self, x1: float, y1: float, x2: float, y2: float, x3: float, y3: float, x4: float,
                   y4: float) -> None:
        """Appends a four-cornered solid."""
        self._call("jww_a_solid4", x1, y1, x2, y2, x3, y3, x4, y4)

    def add_solid_c(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float,
                    cod: int) -> None:
        """Appends an "sc" solid."""
        self._call("jww_a_solid_c", x, y, r, h, ka, sa, da, cod)

    def add_solid_d(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float,
                    cod: int) -> None:
        """Appends an "se" solid."""
        self._call("jww_a_solid_d", x, y, r, h, ka, sa, da, cod)

    def add_solid_o(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float,
                    ri: float) -> None:
        """Appends an "so" solid."""
        self._call("jww_a_solid_o", x, y, r, h, ka, sa, da, ri)

    def add_solid_g(self, x: float, y: float, r: float, h: float, ka: float, sa: float, da: float,
                    ri: float) -> None:
        """Appends an "sg" solid."""
        self._call("jww_a_solid_g", x, y, r, h, ka, sa, da, ri)
