// The exchange object of an external tool of the host CAD program.
//
// TJGdata reads the exchange file JWC_TEMP.TXT that the host writes into the
// tool's folder (settings, layers, current attributes, indicated points and
// selected entities), collects drawing commands in a buffer, and writes them
// back into the same file for the host to draw. It can also re-emit the
// entities it read and build entities in memory.
//
// Every operation is a plain procedure on the object; none throws for bad
// input. Bad numbers read as 0, out-of-range values are brought into range,
// degenerate shapes and blank texts are dropped, file errors end in a quiet
// default (LastFileError tells why). The public counts (EntLineN, t_MemN ...)
// are clamped to their lists by every operation that uses them.
//
// A tool's run: OpenTempFile (ExeFolder() / "JWC_TEMP.TXT"), S_Init, the
// attribute and shape commands (or S_EntAll after changing what was read, or
// the A_ builders), SaveTempFile. Texts are UTF-16, and every operation that
// takes a text takes UTF-8 too; Utf8ToText and TextToUtf8 (JwwTool.h)
// convert. Coordinates, sizes and angles are in the units the host wrote;
// the library converts none of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "JwwCommandBuffer.h"
#include "JwwTool.h"

// One indicated point. sta tells how it was indicated: 0 none, 1 "-",
// 2 "ln", 3 "ci", 4 "ch".
struct TJwwIndPoint {
    bool flg = false;
    double x = 0.0;
    double y = 0.0;
    int32_t sta = 0;
};

// The kind codes of the entity order list (TJwwEntNo::yn), one per list.
enum TJwwKind : int32_t {
    kJwwLine = 1,  // EntLine
    kJwwCircle,    // EntCirc
    kJwwArc,       // EntArc
    kJwwText,      // EntText
    kJwwPoint,     // EntPnt
    kJwwMark,      // EntMark
    kJwwDim,       // EntDim
    kJwwBlock,     // EntBlk
    kJwwSolid2,    // EntSld2
    kJwwSolid3,    // EntSld3
    kJwwSolid4,    // EntSld4
    kJwwSolidC,    // EntSldC
    kJwwSolidE,    // EntSldE
    kJwwSolidO,    // EntSldO
    kJwwSolidG,    // EntSldG
};

// One entry of the entity order list: kind code 1..15 and 0-based index into
// the list of that kind.
struct TJwwEntNo {
    int32_t yn = 0;
    int32_t no = 0;
};

// The attributes every entity carries. Attr holds the mark bits 1, 2, 4, 8, 16
// of "z1" to "z5".
struct TJwwEntAttr {
    int32_t IPNo = 0;  // the indicated point it belongs to ("hhp"), 0 for none
    int32_t LGrp = 0;  // layer group 0..15
    int32_t Lay = 0;   // layer 0..15 within the group
    int32_t Col = 0;   // colour, host numbering (texts: the text colour; points: the point colour)
    int32_t Ltp = 0;   // line type, host numbering
    int32_t Wid = 0;   // line width
    int32_t Attr = 0;  // mark bits
};

// The records below keep every number as the host wrote it: coordinates and
// radii in drawing units (y upwards), text sizes in millimetres on paper
// (drawn LGrpScale of the layer group times larger), angles in degrees
// counter-clockwise from the x axis. docs/format.md, "The drawing model",
// tells what each means on the drawing; JwwGeometry.h gives their extents
// and transforms.

// Straight line from (x1, y1) to (x2, y2).
struct TJwwEntLine {
    TJwwEntAttr att;
    int32_t CrvNo = 0;  // polyline number: lines of one polyline share it; 0 outside any
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// Circle: centre (cx, cy) and radius cr.
struct TJwwEntCircle {
    TJwwEntAttr att;
    double cx = 0.0, cy = 0.0, cr = 0.0;
};

// Arc of an ellipse: the point at angle t is (cx, cy) + turned by ka of
// (cr cos t, cr * he * sin t), drawn from t = sa to t = ea counter-clockwise
// (equal angles: the whole ellipse).
struct TJwwEntArc {
    TJwwEntAttr att;
    double cx = 0.0, cy = 0.0;  // centre
    double cr = 0.0;            // semi-axis along the tilted axis
    double sa = 0.0, ea = 0.0;  // start and end, angles on the circle before flattening and tilting
    double he = 0.0;            // flatness: the other semi-axis is cr * he (1 a circular arc)
    double ka = 0.0;            // tilt of the axis of cr
};

// Text: its box starts at (x1, y1), its lower left corner, and runs along
// the direction (x2, y2); its length is the characters' widths (full-width
// mw, half-width mw / 2) plus md between each two, its height mh, on paper.
struct TJwwEntText {
    TJwwEntAttr att;
    int32_t no = 0;  // the record's key 0..9 ("ch", "cv", "cs", ...), written back as read
    int32_t cc = 0;  // text code 0..8
    int32_t cn = 0;  // text kind: 0 free (sizes of its own), 1..10 the Mojisyu entries
    double mw = 0.0, mh = 0.0, md = 0.0;  // width of a full-width character, height, spacing (mm on paper)
    double x1 = 0.0, y1 = 0.0;            // start
    double x2 = 0.0, y2 = 0.0;            // direction, a vector, not an end point
    std::u16string fo;                    // font
    std::u16string st;                    // the text
};

// Point: a position without size.
struct TJwwEntPnt {
    TJwwEntAttr att;
    double px = 0.0, py = 0.0;
};

// Mark: a shape the host draws at its own size on screen.
struct TJwwEntMark {
    TJwwEntAttr att;
    double px = 0.0, py = 0.0;  // position
    double bai = 0.0;           // scale factor of the host's size
    double ang = 0.0;           // turn of the shape
    int32_t cod = 0;            // shape code -7..11
};

// Dimension: its line and its text (no 2, the "cs" kind), the text kept as
// written whatever the line's length.
struct TJwwEntDim {
    TJwwEntAttr att;
    TJwwEntLine lin;
    TJwwEntText txt;
};

// Block: the insertion point (px, py) and name of a part of the drawing
// whose contents the file does not hold; read, never written back.
struct TJwwEntBlk {
    TJwwEntAttr att;
    double px = 0.0, py = 0.0;
    std::u16string nam;
};

// Solids by corners, filled through the corners in order; Color is the RGB
// value given with colour 10. Two corners: a solid collapsed onto a segment.
struct TJwwEntSld2 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// Three-cornered solid.
struct TJwwEntSld3 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0;
};

// Four-cornered solid.
struct TJwwEntSld4 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    double x3 = 0.0, y3 = 0.0, x4 = 0.0, y4 = 0.0;
};

// Round solid of the "sc" and "se" records: the ellipse of an arc (cx, cy,
// cr, he, ka) filled from angle sa over the sweep da (negative clockwise; 0
// or a whole turn: whole). fl, the record's code: "sc" 100 whole, 5 or 0
// the sector (with the centre), -1 the segment (to the chord); "se" 100
// whole, 0 the segment.
struct TJwwEntSldC {
    TJwwEntAttr att;
    int32_t Color = 0;
    double cx = 0.0, cy = 0.0, cr = 0.0, he = 0.0, ka = 0.0, sa = 0.0, da = 0.0;
    int32_t fl = 0;
};

// Round solid of the "so" and "sg" records: the ring between the ellipse
// and the inner one of radius ri (same flatness and tilt), over the sweep.
struct TJwwEntSldD {
    TJwwEntAttr att;
    int32_t Color = 0;
    double cx = 0.0, cy = 0.0, cr = 0.0, he = 0.0, ka = 0.0, sa = 0.0, da = 0.0;
    double ri = 0.0;
};

// One segment of the polyline buffer.
struct TJwwPLine {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// One text kind of the Mojisyu table: width, height, spacing, colour number.
struct TJwwMojisyu {
    double mw = 0.0, mh = 0.0, md = 0.0;
    int32_t mc = 0;
};

// What OpenTempFile reads of the exchange file.
enum class TJwwReadParts {
    // Every record: the settings, tables, current attributes and indicated
    // points, and the entities.
    All,
    // Everything but the entities, for a tool that only draws: the entity
    // records are known by their first characters and passed over unsplit.
    NoEntities,
    // Every record of a command file, what a tool wrote back: as All, and a
    // text command, whose record ends at its double quote, takes the next
    // line as its text (S_Text and S_Dim write a text so).
    Commands,
};

// The most threads a read or a re-emission uses (TJGdata::SetThreadCount).
inline constexpr int32_t kJwwMaxThreads = 16;

class TJGdataTestPeer;

class TJGdata {
public:
    // ---- Construction -----------------------------------------------------

    // Every field starts at zero, then DataInit sets the defaults: an object
    // ready for OpenTempFile.
    TJGdata();
    // Releases the storage through DataFree.
    virtual ~TJGdata();

    // Restores every default (sheet 1189 x 841, scales 1, text kinds 3, 3, 0
    // colour 2, current colour and line type 1, text kind 1 ...) and empties
    // every list and buffer, as a new object has them; RGB is kept.
    void DataInit();
    // Releases the storage of the tables, lists and buffers; the counts stay,
    // so the object is fit for nothing but its destruction (or DataInit).
    void DataFree();
    // Copies the seven attributes of a2 (IPNo and Attr included) into a1.
    void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);

    // ---- Reading ----------------------------------------------------------

    // Reads the exchange file fn into the object, adding to what it holds:
    // the header and tables, the host's current attributes (Cur..., each
    // from the first record of its kind), the indicated points and the
    // selected entities. The encoding is found from the byte-order mark
    // (UTF-8, UTF-16 LE or BE), else the ANSI code page (code page 932 where
    // there is no system one); MojiCode tells afterwards whether it was
    // UTF-8. Bad numbers read as 0; records the reader does not know are
    // skipped. Returns true when the file was loaded. A missing file, or one
    // that cannot be read whole (a read error, out of memory part-way),
    // leaves the object as it was, MojiCode false: quiet, never thrown.
    bool OpenTempFile(const std::u16string& fn);
    // The same for a path (every byte of a POSIX name kept), and for a
    // UTF-16 literal. LastFileError() tells afterwards why it failed.
    bool OpenTempFile(const std::filesystem::path& fn);
    bool OpenTempFile(const char16_t* fn);
    // OpenTempFile of the parts asked for. With NoEntities every field but
    // the entities comes out as the whole read gives it (the header, the
    // layer tables and names, the Cur fields from the first record of each
    // kind, IPoints and IPointN, WidF, MojiCode; the same rules on failure),
    // while the entity lists, EntNo and their counts are left as they were
    // (empty, 0, on a fresh object), as is EntSunLine. Time and memory do not
    // grow with the entities: lines are streamed and none is kept. The
    // records that only entities depend on (marks, point numbers, point
    // colours, polyline and dimension starts and ends) are left out too, so
    // the working state they set is not what a whole read leaves: read
    // entities into the same object only after DataInit.
    bool OpenTempFile(const std::u16string& fn, TJwwReadParts parts);
    bool OpenTempFile(const std::filesystem::path& fn, TJwwReadParts parts);

    // ---- Threads ----------------------------------------------------------

    // How many threads a large read (OpenTempFile) and a large re-emission
    // (S_EntAll and the other re-emitters) may use: 0, the default, for the
    // processors the process may run on, at most kJwwMaxThreads; 1 for the caller's thread
    // alone; more than kJwwMaxThreads counts as kJwwMaxThreads, less than 0
    // as 0. Small files stay on the caller's thread whatever the setting:
    // a read goes on threads from a file of 4 MiB, S_EntAll and SaveTempFile
    // from 50 000 entities or commands (S_EntAllp stays on one thread).
    // Every result is the same to the byte for every count, failures
    // included; DataInit keeps the setting.
    void SetThreadCount(int32_t n);
    // The setting as SetThreadCount stored it (0 .. kJwwMaxThreads).
    int32_t ThreadCount() const;

    // ---- Command buffer and write-back ------------------------------------
    // Every command is one line in the buffer (t_Mem, t_MemN); nothing
    // reaches the file before SaveTempFile. The commands draw with the
    // attributes written last before them.

    // Appends s to the buffer as the next line (line t_MemN, then t_MemN
    // goes up by one), as it stands: a CR or LF in it would break the line
    // (the S_ commands write those as blanks). A line beyond the last the
    // count can hold fails as memory does (JwwCommandBuffer.h).
    void SendMem(const std::u16string& s);
    // Starts the output: every attribute command's next call writes its
    // line whatever the value (the force flags), the remembered values go
    // back to the defaults. Call it once after reading, before the first
    // command. The buffer is left as it is.
    void S_Init();
    // Sends "h#" followed by s, a comment the host ignores.
    void S_Comment(const std::u16string& s);
    // Sends the area of the host's "hn" record (AreaX1 ... AreaY2) as
    // "hn x1 y1 x2 y2"; nothing when one of them is not a finite number.
    void S_Area();
    // Writes the buffer into fn, replacing the file atomically: the single
    // line "hq" when the buffer is empty, else the t_MemN lines in order, CR
    // LF after every line; UTF-8 with byte-order mark when MojiCode, else
    // the ANSI code page (a character it lacks becomes "?"). On failure the
    // file at fn is deleted, whatever it held, so that no partly written file
    // can remain. Returns true when written; the buffer stays as it is
    // either way. What is not a regular file (a FIFO, a device, a folder,
    // also where a link at fn leads) is refused with NotAFile and left
    // untouched.
    bool SaveTempFile(const std::u16string& fn);
    // The same for a path, and for a UTF-16 literal.
    bool SaveTempFile(const std::filesystem::path& fn);
    bool SaveTempFile(const char16_t* fn);
    // Why the last OpenTempFile or SaveTempFile failed; None after one that
    // succeeded (or before the first). FileErrorText gives it as a text.
    TJwwFileError LastFileError() const;
    // Discards every buffered command (the next SaveTempFile writes "hq");
    // re-emission calls it when the Escape key is held down.
    void StopJwwGaibu();

    // ---- Attribute commands -----------------------------------------------
    // Each writes its line only when the value differs from the one it
    // wrote last, or when S_Init (or S_LGrp for the layer) forced it. Values
    // are in the host's numbering; with mode 1 (any other mode: as they are)
    // col and ltp are in the caller's: 1..9 as they are, colours 10 on
    // become 101 on, line types 10..18 become 11..19 and 19 on 31 on, and 0
    // or less is the host's current one (CurCol, CurLtp).
    // The A_ setters store into the same remembered values, so a value set
    // there counts as written.

    // Layer group, "lg" and the number in hexadecimal (0..15: one digit; no
    // range test). When written, the next S_Lay writes too.
    void S_LGrp(int32_t lgrp);
    // Layer within the group, "ly" and the number in hexadecimal.
    void S_Lay(int32_t lay);
    // Line colour, "lc" and the number (1..9 the basic colours, 101..116 the
    // extended ones, 10 the solid colour; no range test); mode 1: the
    // caller's numbering.
    void S_Col(int32_t col, int32_t mode);
    // Line type, "lt" and the number; mode 1: the caller's numbering.
    void S_Ltp(int32_t ltp, int32_t mode);
    // Line width, "lw" and the number; -1 is the host's current width
    // (CurWid), a value outside 0..30000 becomes 0. Writes nothing at all
    // when the host's file carried no width (WidF false).
    void S_Wid(int32_t wid);
    // The host's current attributes, as a tool draws with them: S_LGrp(CurLGrp),
    // S_Lay(CurLay), S_Col(CurCol, 0), S_Ltp(CurLtp, 0) and S_Wid(CurWid), in
    // that order, each by its own rule (the width only when the host's file
    // carried one). After S_Init every one of them is written.
    void S_CurAttr();
    // Text kind: "cn" and mjs for the kinds 1..10 of the Mojisyu table
    // (their sizes are the host's; mw, mh, md, col are ignored); "cn0 mw mh
    // md col" for the free kind 0 with width, height, spacing and colour
    // (mode 1: col in the caller's numbering). mjs outside 0..10 is the
    // host's current kind, with its sizes when that is 0. Kind 0 writes again
    // when any size or the colour changes; sizes that are not finite numbers
    // write nothing.
    void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
    // Text code, "cc" and mbs; outside 0..8 becomes 0.
    void S_Mbs(int32_t mbs);
    // Font, the key cn"$ followed by the name (blanks kept); "" or "<>" is
    // the host's current font (CurFont).
    void S_Font(const std::u16string& fnt);
    // Point colour of points and marks, "pn" and the number; mode 1: the
    // caller's numbering.
    void S_PCol(int32_t col, int32_t mode);
    // Solid colour as an RGB value r + g * 256 + b * 65536, "lc10 " and the
    // value (colour 10 is the solid colour); outside 0..16777215 becomes 0.
    // Writes also after any other colour line, and counts as colour 10.
    void S_SCol(int32_t col);
    // S_SCol of the packed r, g, b; a component outside 0..255 becomes 0.
    void S_SColRGB(int32_t r, int32_t g, int32_t b);
    // Entity marks for the next entity, "z1" to "z5" for the bits 1, 2, 4,
    // 8, 16 of att (16 wins over 8; higher bits ignored). Written every time.
    void S_Attr(int32_t att);
    // The same with one flag per mark (at5 wins over at4).
    void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
    // The same with one value per mark, 0 for none.
    void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5);

    // ---- Line and polyline commands ---------------------------------------
    // Coordinates are in the drawing's units, as the host wrote them. A
    // shape given a number that is not finite writes nothing.

    // The segment line "x1 y1 x2 y2" from (x1, y1) to (x2, y2); nothing when
    // the two points coincide (both differences below 1e-10).
    void S_Line(double x1, double y1, double x2, double y2);
    // "pl": the lines up to the next S_PLineEnd form one polyline. Keeps no
    // state: the caller closes the block.
    void S_PLineStart();
    // "#": ends the polyline (or a dimension) opened before.
    void S_PLineEnd();
    // Empties the polyline buffer (t_PLine, t_PLineN); writes nothing.
    void S_PLineReset();
    // Appends the segment (px1, py1)-(px2, py2) to the polyline buffer, as
    // it is (no test); writes nothing.
    void S_PLineSet(double px1, double py1, double px2, double py2);
    // Writes the collected segments through S_Line: nothing for none, the
    // bare segment for one, else "pl", the segments, "#" (a degenerate
    // segment is dropped, the block stays). The buffer is kept.
    void S_PLine();

    // ---- Shape commands ---------------------------------------------------
    // A radius or flatness of at most 1e-10 counts as missing; a shape given
    // a number that is not finite writes nothing; angles are in the unit the
    // host writes them in (the library converts nothing).

    // A point, "pt x y".
    void S_Ten(double x, double y);
    // A mark at (x, y): bai the scale factor (within 1e-10 of 0 becomes 1),
    // ang the angle, cod the mark code (outside -7..11 becomes -3).
    void S_Mark(double x, double y, double bai, double ang, int32_t cod);
    // A circle, "ci x y r", centre and radius; nothing for a missing radius.
    void S_Circle(double x, double y, double r);
    // An arc, "ci x y r sa ea h ka": centre (x, y), radius r, start and end
    // angle sa, ea, flatness ratio h (1 for a circular arc, else the ratio of
    // the ellipse's axes), inclination angle ka of the ellipse. Nothing for a
    // missing radius or flatness.
    void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
    // A text, two lines: the key chosen by no (0 "ch", 1 "cv", 2 "cs", 3
    // "cr", 4 "co", 5 "cp", 6 "ct", 7 "ck", 8 "cz", 9 "c2", other "ch") with
    // the start point (x1, y1) and the direction (x2, y2), not an end point:
    // (1, 0) writes along the x axis; then m on its own line, blanks kept (a
    // CR or LF becomes a blank). Nothing when the direction is zero or m
    // holds only blanks and control characters. Size, colour, code and font
    // are those written last (S_Mjs, S_Mbs, S_Font).
    void S_Text(int32_t no, double x1, double y1, double x2, double y2, const std::u16string& m);
    // A dimension, four lines: "msg", the dimension line (lx1, ly1)-(lx2,
    // ly2), "cs" with the text's start (tx1, ty1) and direction (tx2, ty2),
    // and the text m; a blank m becomes the line's length. Nothing when the
    // line's ends coincide or the direction is zero.
    void S_Dim(double lx1, double ly1, double lx2, double ly2,
               double tx1, double ty1, double tx2, double ty2, const std::u16string& m);
    // A solid between two corners, "sl" and four values; nothing when they
    // coincide. The colour is the one written last (S_SCol for an RGB one).
    void S_Solid2(double x1, double y1, double x2, double y2);
    // A triangular solid; nothing when two corners coincide.
    void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
    // A four-cornered solid, corners in order round it. Two neighbouring
    // corners in one place make it the triangle of the other three; coinciding
    // diagonal corners (P1, P3 or P2, P4) write nothing.
    void S_Solid4(double x1, double y1, double x2, double y2,
                  double x3, double y3, double x4, double y4);
    // A round solid, "sc x y r h ka sa da cod": centre, radius, flatness h,
    // inclination ka, start angle sa and angle da (note: h and ka before the
    // angles, unlike the arc), cod one of 100, 5, 0, -1, else nothing.
    void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod);
    // The same as "se", cod one of 100, 0, else nothing.
    void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod);
    // A round solid with an inner radius ri, "so ... ri"; nothing unless
    // 1e-10 < ri < r - 1e-10.
    void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
    // The same as "sg".
    void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);

    // ---- Re-emission of the stored entities -------------------------------

    // Writes every stored entity (blocks excepted) in the order read or
    // built, each with the attribute commands it needs, "bz" first when
    // Zusun. Each argument replaces one attribute of every entity or keeps
    // the stored one: a1 layer group, a2 layer (keep: outside 0..15); a3
    // colour (points and marks: point colour), a4 line type, a5 width, a6
    // text colour (the text then goes out in the free kind 0 with its own
    // sizes), a7 text code (keep: exactly -1); a8 the solid colour value,
    // read only while a3 is 10. Overrides are host numbers. Ends with
    // S_LGrp(CurLGrp) and S_Lay(CurLay). The Escape key held down (polled
    // every 100 entities) discards the whole buffer (StopJwwGaibu).
    void S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                  int32_t a5, int32_t a6, int32_t a7, int32_t a8);
    // As S_EntAll, with the lines read inside one polyline block written as
    // one block again ("pl" ... "#"), after all other entities, in the
    // order of their block numbers.
    void S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                   int32_t a5, int32_t a6, int32_t a7, int32_t a8);

    // ---- Building in memory: attribute setters ----------------------------
    // Each stores the attribute of the entities built after it, in the
    // values the attribute commands remember, without a force flag: writes
    // nothing. mode 1: the caller's numbering, as for the commands.

    // Layer group, stored as it is.
    void A_LGrp(int32_t lgrp);
    // Layer, stored as it is.
    void A_Lay(int32_t lay);
    // Line colour; aCol becomes its RGB value (0 for a number without one).
    void A_Col(int32_t col, int32_t mode);
    // Line type.
    void A_Ltp(int32_t ltp, int32_t mode);
    // Line width: -1 the host's current width, outside 0..30000 becomes 0
    // (whatever WidF).
    void A_Wid(int32_t wid);
    // Text kind and the free kind's sizes and colour, as S_Mjs takes them;
    // stored for every kind, and aCol becomes the colour's RGB value. A
    // size that is not a finite number sets nothing.
    void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
    // Text code; outside 0..8 becomes 0.
    void A_Mbs(int32_t mbs);
    // Font; "" or "<>" is the host's current font.
    void A_Font(const std::u16string& fnt);
    // Point colour of points and marks; aCol becomes its RGB value.
    void A_PCol(int32_t col, int32_t mode);
    // Solid colour value of the solids (their Color); outside 0..16777215
    // becomes 0. aSCol becomes it. The solid is written with it when its
    // colour (A_Col) is 10.
    void A_SCol(int32_t col);
    // A_SCol of the packed r, g, b; a component outside 0..255 becomes 0.
    void A_SColRGB(int32_t r, int32_t g, int32_t b);
    // Mark bits 1, 2, 4, 8, 16 of every entity built from now on (16 wins
    // over 8, higher bits dropped); not cleared by an append.
    void A_Attr(int32_t att);

    // ---- Building in memory: entity appenders -----------------------------
    // Each appends one entity with the attributes set last to its list and
    // to EntNo, as if read, so that S_EntAll writes it back; writes nothing.
    // An entity its S_ command would drop (degenerate, a number not finite)
    // is not stored. Parameters as for the S_ command of the same name.

    // A line; not stored when its ends coincide. Never part of a polyline.
    void A_Line(double ax1, double ay1, double ax2, double ay2);
    // A point, in the point colour.
    void A_Ten(double ax, double ay);
    // A mark, in the point colour; scale and code adjusted as by S_Mark.
    void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
    // A circle; not stored for a radius of at most 1e-10.
    void A_Circle(double ax, double ay, double ar);
    // An arc; a flatness within 1e-10 of 0 is stored as 1 (S_Arc drops it).
    void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    // A text; ano outside 0..9 becomes 0. Its size and colour are those of
    // its text kind in Mojisyu (kinds 1..10) or those set with A_Mjs; its
    // font the one set with A_Font, and before any, the font the host
    // assumes when a file names none, "<ＭＳ ゴシック>" (as the reader does).
    void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2, const std::u16string& am);
    // A dimension; a blank m becomes the line's length.
    void A_Dim(double lx1, double ly1, double lx2, double ly2,
               double tx1, double ty1, double tx2, double ty2, const std::u16string& m);
    // Solids with the solid colour set last (A_SCol) in their Color: two
    // corners, not stored when they coincide;
    void A_Solid2(double ax1, double ay1, double ax2, double ay2);
    // three corners, not stored when two coincide.
    void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    // Reduced as by S_Solid4: possibly stored as a three-point solid.
    void A_Solid4(double ax1, double ay1, double ax2, double ay2,
                  double ax3, double ay3, double ax4, double ay4);
    // A round solid into EntSldC, codes as S_SolidC.
    void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int32_t acod);
    // A round solid into EntSldE, codes as S_SolidD.
    void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int32_t acod);
    // A round solid with an inner radius into EntSldO, tests as S_SolidO.
    void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari);
    // The same into EntSldG.
    void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari);

    // ---- UTF-8 texts -------------------------------------------------------
    // Each operation that takes a text takes it in UTF-8 too, as a
    // std::string_view or a std::u8string_view (TJwwUtf8Text, JwwTool.h):
    // the text is converted as Utf8ToText converts it (each ill-formed
    // sequence becomes one U+FFFD), and the UTF-16 operation of the same name
    // does the rest. File names in UTF-8 go to the path overloads as
    // std::filesystem::path(u8"...") or a std::u8string, which the standard
    // reads as UTF-8 on every system.

    void SendMem(TJwwUtf8Text s);
    void S_Comment(TJwwUtf8Text s);
    void S_Font(TJwwUtf8Text fnt);
    void S_Text(int32_t no, double x1, double y1, double x2, double y2, TJwwUtf8Text m);
    void S_Dim(double lx1, double ly1, double lx2, double ly2,
               double tx1, double ty1, double tx2, double ty2, TJwwUtf8Text m);
    void A_Font(TJwwUtf8Text fnt);
    void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2, TJwwUtf8Text am);
    void A_Dim(double lx1, double ly1, double lx2, double ly2,
               double tx1, double ty1, double tx2, double ty2, TJwwUtf8Text m);

    // ---- What the reader takes from the exchange file ---------------------

    bool MojiCode = false;                 // read as UTF-8; written back as UTF-8
    double Jikukaku = 0.0;                 // axis angle ("hk")
    std::u16string ZumenFile;              // drawing file name ("file=")
    std::array<double, 16> LGrpScale{};    // layer-group scales ("hs")
    double ZumenXsize = 0.0;               // sheet size ("hzs")
    double ZumenYsize = 0.0;
    std::array<TJwwMojisyu, 11> Mojisyu{}; // text kinds 1..10; entry 0 unused
    std::array<int32_t, 357> RGB{};        // "hrgb" values 1..356; entry 0 unused
    bool Zusun = false;                    // "bz" seen
    double AreaX1 = 0.0, AreaY1 = 0.0, AreaX2 = 0.0, AreaY2 = 0.0; // "hn"

    // The host's current settings: the first record of each kind.
    int32_t CurLGrp = 0;
    int32_t CurLay = 0;
    int32_t CurCol = 0;
    int32_t CurLtp = 0;
    int32_t CurWid = 0;
    int32_t CurMjs = 0;
    double CurMjsW = 0.0, CurMjsH = 0.0, CurMjsD = 0.0;
    int32_t CurMjsC = 0;
    std::u16string CurFont;

    std::vector<TJwwIndPoint> IPoints;     // 100 entries; 1..99 are read
    int32_t IPointN = 0;                   // indicated-point records accepted
    bool WidF = false;                     // a line-width record was read

    std::vector<int32_t> LGrpStat;         // 16, by layer group
    std::vector<std::u16string> LGrpName;  // 16
    std::vector<int32_t> LayStat;          // 256, by layer group * 16 + layer
    std::vector<std::u16string> LayName;   // 256

    // ---- Entity lists: a count and a list whose length grows in blocks of
    // 1000; elements 0 .. count - 1 are valid, the rest are zero. -----------

    int32_t EntN = 0;                      // entries of EntNo
    std::vector<TJwwEntNo> EntNo;          // every entity in the order added

    int32_t EntLineN = 0;                  // lines (kind 1)
    std::vector<TJwwEntLine> EntLine;
    TJwwEntLine EntSunLine;                // dimension line awaiting its text
    int32_t EntCircN = 0;                  // circles (2)
    std::vector<TJwwEntCircle> EntCirc;
    int32_t EntArcN = 0;                   // arcs (3)
    std::vector<TJwwEntArc> EntArc;
    int32_t EntTextN = 0;                  // texts (4)
    std::vector<TJwwEntText> EntText;
    int32_t EntPntN = 0;                   // points (5)
    std::vector<TJwwEntPnt> EntPnt;
    int32_t EntMarkN = 0;                  // marks (6)
    std::vector<TJwwEntMark> EntMark;
    int32_t EntDimN = 0;                   // dimensions (7)
    std::vector<TJwwEntDim> EntDim;
    int32_t EntBlkN = 0;                   // blocks (8)
    std::vector<TJwwEntBlk> EntBlk;
    int32_t EntSld2N = 0;                  // two-point solids (9)
    std::vector<TJwwEntSld2> EntSld2;
    int32_t EntSld3N = 0;                  // three-point solids (10)
    std::vector<TJwwEntSld3> EntSld3;
    int32_t EntSld4N = 0;                  // four-point solids (11)
    std::vector<TJwwEntSld4> EntSld4;
    int32_t EntSldCN = 0;                  // "sc" solids (12)
    std::vector<TJwwEntSldC> EntSldC;
    int32_t EntSldEN = 0;                  // "se" solids (13)
    std::vector<TJwwEntSldC> EntSldE;
    int32_t EntSldON = 0;                  // "so" solids (14)
    std::vector<TJwwEntSldD> EntSldO;
    int32_t EntSldGN = 0;                  // "sg" solids (15)
    std::vector<TJwwEntSldD> EntSldG;

    // ---- Buffers ----------------------------------------------------------

    int32_t t_MemN = 0;                    // the command buffer: lines 0 .. t_MemN - 1
    TJwwCommandBuffer t_Mem;               // t_Mem[i]: line i, assignable (JwwCommandBuffer.h)
    int32_t t_PLineN = 0;                  // the polyline buffer, exactly t_PLineN long
    std::vector<TJwwPLine> t_PLine;

    int32_t aCol = 0;                      // RGB of the colour set last in memory
    int32_t aSCol = 0;                     // RGB of the solid colour set last in memory

    // ---- Ranges over the valid elements -----------------------------------
    // Each gives exactly the elements that its count makes valid, elements 0
    // .. count - 1, with the count clamped into 0 .. the list's length like
    // every other use of the counts, so that
    //   for (const TJwwEntLine& l : jg.Lines())
    // visits EntLineN lines, never the zero elements beyond them. A span
    // stays valid until its list grows or is emptied (a read, an append,
    // DataInit); the counts and the lists themselves stay as they are.

    // Every entity in the order read or built (EntNo, EntN); yn is the kind
    // code, no the index into the span of that kind (Lines() for 1 ...).
    std::span<const TJwwEntNo> Entities() const;
    std::span<TJwwEntLine> Lines();               // EntLine, EntLineN
    std::span<const TJwwEntLine> Lines() const;
    std::span<TJwwEntCircle> Circles();           // EntCirc, EntCircN
    std::span<const TJwwEntCircle> Circles() const;
    std::span<TJwwEntArc> Arcs();                 // EntArc, EntArcN
    std::span<const TJwwEntArc> Arcs() const;
    std::span<TJwwEntText> Texts();               // EntText, EntTextN
    std::span<const TJwwEntText> Texts() const;
    std::span<TJwwEntPnt> Points();               // EntPnt, EntPntN
    std::span<const TJwwEntPnt> Points() const;
    std::span<TJwwEntMark> Marks();               // EntMark, EntMarkN
    std::span<const TJwwEntMark> Marks() const;
    std::span<TJwwEntDim> Dims();                 // EntDim, EntDimN
    std::span<const TJwwEntDim> Dims() const;
    std::span<TJwwEntBlk> Blocks();               // EntBlk, EntBlkN
    std::span<const TJwwEntBlk> Blocks() const;
    std::span<TJwwEntSld2> Solids2();             // EntSld2, EntSld2N
    std::span<const TJwwEntSld2> Solids2() const;
    std::span<TJwwEntSld3> Solids3();             // EntSld3, EntSld3N
    std::span<const TJwwEntSld3> Solids3() const;
    std::span<TJwwEntSld4> Solids4();             // EntSld4, EntSld4N
    std::span<const TJwwEntSld4> Solids4() const;
    std::span<TJwwEntSldC> SolidsC();             // EntSldC, EntSldCN ("sc")
    std::span<const TJwwEntSldC> SolidsC() const;
    std::span<TJwwEntSldC> SolidsE();             // EntSldE, EntSldEN ("se")
    std::span<const TJwwEntSldC> SolidsE() const;
    std::span<TJwwEntSldD> SolidsO();             // EntSldO, EntSldON ("so")
    std::span<const TJwwEntSldD> SolidsO() const;
    std::span<TJwwEntSldD> SolidsG();             // EntSldG, EntSldGN ("sg")
    std::span<const TJwwEntSldD> SolidsG() const;
    // The polyline buffer (t_PLine, t_PLineN).
    std::span<TJwwPLine> PLineSegments();
    std::span<const TJwwPLine> PLineSegments() const;

    // The indicated points 1, 2, 3 ... up to the first one the host did not
    // give (at most 99): element k is point k + 1 and every element has flg
    // set. A point after a gap is only in IPoints[n]; empty without point 1.
    std::span<TJwwIndPoint> IndicatedPoints();
    std::span<const TJwwIndPoint> IndicatedPoints() const;

    // The layer tables, whole: 16 layer groups, indexed by layer group, and
    // 256 layers, indexed by layer group * 16 + layer (fewer if a caller
    // shortened the list).
    std::span<int32_t> LayerGroupStates();        // LGrpStat
    std::span<const int32_t> LayerGroupStates() const;
    std::span<std::u16string> LayerGroupNames();  // LGrpName
    std::span<const std::u16string> LayerGroupNames() const;
    std::span<int32_t> LayerStates();             // LayStat
    std::span<const int32_t> LayerStates() const;
    std::span<std::u16string> LayerNames();       // LayName
    std::span<const std::u16string> LayerNames() const;

    // The command buffer (t_Mem, t_MemN) as a range of its lines, read-only.
    TJwwCommands Commands() const;
    // Command i, 0-based, as t_Mem[i] of a const object gives it (it
    // converts to std::u16string and compares with texts); an empty line for
    // i outside 0 .. t_MemN - 1.
    TJwwCommandBuffer::ConstLine CommandLine(int32_t i) const;

private:
    friend class TJGdataTestPeer;
    friend class TJwwReader;        // the record handlers of the reader (JwwRead.cpp)

    // ---- Working state ----------------------------------------------------

    // Working attribute state: while reading, the attributes of the next
    // entity (the flags: first record of its kind not seen yet); during
    // output, the values last written and their force flags.
    bool w_FlgLGrp = false, w_FlgLay = false, w_FlgCol = false, w_FlgLtp = false,
         w_FlgWid = false, w_FlgMjs = false, w_FlgMbs = false, w_FlgFont = false,
         w_FlgPCol = false, w_FlgSCol = false;
    int32_t w_IPNo = 0;
    int32_t w_LGrp = 0;
    int32_t w_Lay = 0;
    int32_t w_Col = 0;
    int32_t w_Ltp = 0;
    int32_t w_Wid = 0;
    int32_t w_Mjs = 0;
    double w_MjsW = 0.0;
    double w_MjsH = 0.0;
    double w_MjsD = 0.0;
    int32_t w_MjsC = 0;
    int32_t w_Mbs = 0;
    std::u16string w_Font;
    int32_t w_Attr = 0;
    int32_t w_CrvNo = 0;
    bool w_CrvFl = false;
    bool w_DimFl = false;
    int32_t w_PtCol = 0;
    int32_t w_SlCol = 0;

    // ---- Private routines -------------------------------------------------

    // Interprets one record of the exchange file.
    void ParseTempFile(const std::u16string& s);

    // Sets the working attributes and their force flags to the defaults.
    void ResetWorkAttr();

    void AddEntNo(int32_t yn, int32_t no);
    // Counts one more entity of kind in list and in the order list, and
    // returns its slot; both lists grow before either count moves, so a failed
    // allocation leaves them matching (ListGrowth.h).
    template <typename T>
    T& AppendEntity(int32_t kind, std::vector<T>& list, int32_t& count);
    // AppendEntity of rec, stamped with the working attributes (MakeEntAttr).
    template <typename T>
    T& AppendStamped(int32_t kind, std::vector<T>& list, int32_t& count, T rec);
    void MakeEntAttr(TJwwEntAttr& att);

    int32_t ConvCol(int32_t col);
    int32_t ConvLtp(int32_t ltp);
    int32_t ColToRGB(int32_t col);

    // The caller's a1 .. a8 of S_EntAll, for the re-emitters.
    struct TOverrides {
        int32_t a1, a2, a3, a4, a5, a6, a7, a8;
    };
    // The re-emitters of the kinds, as one visitor (JwwEntities.h).
    struct TReemitter;
    // Re-emits entry e of the order list by its kind; unknown codes write nothing.
    void S_EntKind(const TJwwEntNo& e, const TOverrides& o);
    // S_EntAll's walk on threads: workers measure the shapes' lines ahead,
    // this thread writes the attribute lines in order and leaves room for
    // the shapes' lines after them, which workers then write in place.
    // False when the Escape key stopped it.
    bool S_EntAllOnThreads(const TOverrides& o, int32_t n, int32_t threads);
    // While S_EntAllOnThreads runs: the sizes of the lines measured ahead for
    // the entity being re-emitted, for which its re-emitter leaves room in
    // place of its shape.
    struct TPreformed;
    TPreformed* Preformed = nullptr;

    // Per-kind re-emitters of a record (S_EntLineP: of line i of the list).
    void S_EntLine(const TJwwEntLine& rec, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    bool S_EntLineP(int32_t i, int32_t pos, int32_t& crv,
                    int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    void S_EntCircle(const TJwwEntCircle& rec, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    void S_EntArc(const TJwwEntArc& rec, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    void S_EntText(const TJwwEntText& rec, int32_t a1, int32_t a2, int32_t a6, int32_t a7);
    void S_EntPnt(const TJwwEntPnt& rec, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
    void S_EntMark(const TJwwEntMark& rec, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
    void S_EntDim(const TJwwEntDim& rec, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                  int32_t a5, int32_t a6, int32_t a7);
    void S_EntSld2(const TJwwEntSld2& rec, int32_t a1, int32_t a2, int32_t a3, int32_t a8, int32_t a5);
    void S_EntSld3(const TJwwEntSld3& rec, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
    void S_EntSld4(const TJwwEntSld4& rec, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
    void S_EntSldC(const TJwwEntSldC& rec, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
    void S_EntSldE(const TJwwEntSldC& rec, int32_t a1, int32_t a2, int32_t a3, int32_t a8, int32_t a5);
    void S_EntSldO(const TJwwEntSldD& rec, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
    void S_EntSldG(const TJwwEntSldD& rec, int32_t a1, int32_t a2, int32_t a3, int32_t a8);

    // Why the last load or save failed (LastFileError).
    TJwwFileError FileErr = TJwwFileError::None;
    int32_t Threads = 0;                   // SetThreadCount; 0 for the hardware's count
    // Where a read or a re-emission goes onto threads and how it splits its
    // work; the tests make them small (TJGdataTestPeer) so that a few lines
    // make many chunks. The sizes are measured in docs/developing.md.
    struct TWorkSplit {
        int64_t readFromBytes = 4 << 20;  // files from this size are read on threads
        int64_t pieceBytes = 128 << 10;   // bytes of each piece of such a read
        int32_t reemitFrom = 50000;       // re-emissions (and write-backs) from this many entities (commands) go on threads
        int32_t reemitChunk = 2048;       // entities of each chunk of such a re-emission
        int32_t saveChunk = 4096;         // commands of each chunk a large write-back encodes
    };
    TWorkSplit Split;
};
