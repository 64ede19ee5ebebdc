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
// default.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "JwwTool.h"

// One indicated point. sta tells how it was indicated: 0 none, 1 "-",
// 2 "ln", 3 "ci", 4 "ch".
struct TJwwIndPoint {
    bool flg = false;
    double x = 0.0;
    double y = 0.0;
    int32_t sta = 0;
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
    int32_t IPNo = 0;
    int32_t LGrp = 0;
    int32_t Lay = 0;
    int32_t Col = 0;
    int32_t Ltp = 0;
    int32_t Wid = 0;
    int32_t Attr = 0;
};

// Straight line; CrvNo is the polyline number, 0 outside any polyline.
struct TJwwEntLine {
    TJwwEntAttr att;
    int32_t CrvNo = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct TJwwEntCircle {
    TJwwEntAttr att;
    double cx = 0.0, cy = 0.0, cr = 0.0;
};

// Arc: centre, radius, start and end angle, flatness ratio, inclination.
struct TJwwEntArc {
    TJwwEntAttr att;
    double cx = 0.0, cy = 0.0, cr = 0.0;
    double sa = 0.0, ea = 0.0, he = 0.0, ka = 0.0;
};

// Text: no is the record's kind 0..9 ("ch", "cv", "cs", ...), cc the text code
// 0..8, cn the text kind (0 free, 1..10 the Mojisyu entries).
struct TJwwEntText {
    TJwwEntAttr att;
    int32_t no = 0;
    int32_t cc = 0;
    int32_t cn = 0;
    double mw = 0.0, mh = 0.0, md = 0.0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    std::u16string fo;
    std::u16string st;
};

struct TJwwEntPnt {
    TJwwEntAttr att;
    double px = 0.0, py = 0.0;
};

struct TJwwEntMark {
    TJwwEntAttr att;
    double px = 0.0, py = 0.0;
    double bai = 0.0;
    double ang = 0.0;
    int32_t cod = 0;
};

struct TJwwEntDim {
    TJwwEntAttr att;
    TJwwEntLine lin;
    TJwwEntText txt;
};

struct TJwwEntBlk {
    TJwwEntAttr att;
    double px = 0.0, py = 0.0;
    std::u16string nam;
};

struct TJwwEntSld2 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct TJwwEntSld3 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0;
};

struct TJwwEntSld4 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    double x3 = 0.0, y3 = 0.0, x4 = 0.0, y4 = 0.0;
};

// Circular solid of the "sc" and "se" records; fl is the record's code.
struct TJwwEntSldC {
    TJwwEntAttr att;
    int32_t Color = 0;
    double cx = 0.0, cy = 0.0, cr = 0.0, he = 0.0, ka = 0.0, sa = 0.0, da = 0.0;
    int32_t fl = 0;
};

// Circular solid with inner radius ri, of the "so" and "sg" records.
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

class TJGdataTestPeer;
class TJGdata;

// The commands in the buffer as a range of texts, first to last:
// for (std::u16string_view c : jg.Commands()). A view of the object, not a
// copy: valid while the object lives; a command sent later is not in it, and
// a text it gave stays valid until the buffer changes.
class TJwwCommands {
public:
    class iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::input_iterator_tag;
        using value_type = std::u16string_view;
        using difference_type = std::ptrdiff_t;
        using reference = std::u16string_view;

        iterator() = default;
        std::u16string_view operator*() const { return (*view_)[i_]; }
        std::u16string_view operator[](difference_type k) const { return (*view_)[i_ + static_cast<size_t>(k)]; }
        iterator& operator++() { ++i_; return *this; }
        iterator operator++(int) { iterator was = *this; ++i_; return was; }
        iterator& operator--() { --i_; return *this; }
        iterator operator--(int) { iterator was = *this; --i_; return was; }
        iterator& operator+=(difference_type k) { i_ += static_cast<size_t>(k); return *this; }
        iterator& operator-=(difference_type k) { i_ -= static_cast<size_t>(k); return *this; }
        friend iterator operator+(iterator it, difference_type k) { return it += k; }
        friend iterator operator+(difference_type k, iterator it) { return it += k; }
        friend iterator operator-(iterator it, difference_type k) { return it -= k; }
        friend difference_type operator-(const iterator& a, const iterator& b)
        {
            return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.i_ == b.i_; }
        friend auto operator<=>(const iterator& a, const iterator& b) { return a.i_ <=> b.i_; }

    private:
        friend class TJwwCommands;
        iterator(const TJwwCommands* view, size_t i) : view_(view), i_(i) {}
        const TJwwCommands* view_ = nullptr;
        size_t i_ = 0;
    };

    // How many commands (t_MemN, clamped into 0 .. the buffer's length).
    size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    // Command i, 0-based; an empty text for i outside 0 .. size() - 1.
    std::u16string_view operator[](size_t i) const;
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, n_}; }

private:
    friend class TJGdata;
    TJwwCommands(const TJGdata& d, size_t n) : d_(&d), n_(n) {}
    const TJGdata* d_;
    size_t n_;
};

class TJGdata {
public:
    // ---- Construction -----------------------------------------------------

    // Every field starts at zero, then DataInit sets the defaults.
    TJGdata();
    // Releases the storage through DataFree.
    virtual ~TJGdata();

    // Restores every default and empties every list and buffer; RGB is kept.
    void DataInit();
    // Releases the storage of the tables, lists and buffers; counts stay.
    void DataFree();
    // Copies the seven attributes of a2 into a1.
    void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);

    // ---- Reading ----------------------------------------------------------

    // Reads the exchange file fn into the object, adding to what it holds.
    // MojiCode tells afterwards whether the file was UTF-8. Returns true when
    // the file was loaded; when it could not be read whole (a read error or
    // out of memory part-way), the object is left as it was, MojiCode false.
    bool OpenTempFile(const std::u16string& fn);
    // The same for a path (every byte of a POSIX name kept), and for a
    // UTF-16 literal. LastFileError() tells afterwards why it failed.
    bool OpenTempFile(const std::filesystem::path& fn);
    bool OpenTempFile(const char16_t* fn);

    // ---- Command buffer and write-back ------------------------------------

    // Appends one command line to the buffer.
    void SendMem(const std::u16string& s);
    // Resets the change suppression: the next attribute command always writes.
    void S_Init();
    // Sends "h#" followed by s.
    void S_Comment(const std::u16string& s);
    // Sends the area of the "hn" record.
    void S_Area();
    // Writes the buffer into fn ("hq" when empty), UTF-8 with byte-order mark
    // when MojiCode, else the ANSI code page; CR LF after every line. On
    // failure the file at fn is deleted. Returns true when written.
    bool SaveTempFile(const std::u16string& fn);
    // The same for a path, and for a UTF-16 literal.
    bool SaveTempFile(const std::filesystem::path& fn);
    bool SaveTempFile(const char16_t* fn);
    // Why the last OpenTempFile or SaveTempFile failed; None after one that
    // succeeded (or before the first). FileErrorText gives it as a text.
    TJwwFileError LastFileError() const;
    // Discards every buffered command.
    void StopJwwGaibu();

    // ---- Attribute commands (written only when the value changes) ---------

    void S_LGrp(int32_t lgrp);
    void S_Lay(int32_t lay);
    void S_Col(int32_t col, int32_t mode);
    void S_Ltp(int32_t ltp, int32_t mode);
    void S_Wid(int32_t wid);
    void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
    void S_Mbs(int32_t mbs);
    void S_Font(const std::u16string& fnt);
    void S_PCol(int32_t col, int32_t mode);
    void S_SCol(int32_t col);
    void S_SColRGB(int32_t r, int32_t g, int32_t b);
    // Entity marks "z1" to "z5", written every time.
    void S_Attr(int32_t att);
    void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
    void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5);

    // ---- Line and polyline commands ---------------------------------------

    void S_Line(double x1, double y1, double x2, double y2);
    void S_PLineStart();
    void S_PLineEnd();
    void S_PLineReset();
    void S_PLineSet(double px1, double py1, double px2, double py2);
    void S_PLine();

    // ---- Shape commands ---------------------------------------------------

    void S_Ten(double x, double y);
    void S_Mark(double x, double y, double bai, double ang, int32_t cod);
    void S_Circle(double x, double y, double r);
    void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
    void S_Text(int32_t no, double x1, double y1, double x2, double y2, const std::u16string& m);
    void S_Dim(double lx1, double ly1, double lx2, double ly2,
               double tx1, double ty1, double tx2, double ty2, const std::u16string& m);
    void S_Solid2(double x1, double y1, double x2, double y2);
    void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
    void S_Solid4(double x1, double y1, double x2, double y2,
                  double x3, double y3, double x4, double y4);
    void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod);
    void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod);
    void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
    void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);

    // ---- Re-emission of the stored entities -------------------------------

    // a1 layer group, a2 layer (keep: outside 0..15); a3 colour, a4 line type,
    // a5 width, a6 text colour, a7 text code (keep: -1); a8 solid colour,
    // read while a3 is 10.
    void S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                  int32_t a5, int32_t a6, int32_t a7, int32_t a8);
    // As S_EntAll, with the lines of each polyline gathered into one block.
    void S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                   int32_t a5, int32_t a6, int32_t a7, int32_t a8);

    // ---- Building in memory: attribute setters ----------------------------

    void A_LGrp(int32_t lgrp);
    void A_Lay(int32_t lay);
    void A_Col(int32_t col, int32_t mode);
    void A_Ltp(int32_t ltp, int32_t mode);
    void A_Wid(int32_t wid);
    void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
    void A_Mbs(int32_t mbs);
    void A_Font(const std::u16string& fnt);
    void A_PCol(int32_t col, int32_t mode);
    void A_SCol(int32_t col);
    void A_SColRGB(int32_t r, int32_t g, int32_t b);
    void A_Attr(int32_t att);

    // ---- Building in memory: entity appenders -----------------------------

    void A_Line(double ax1, double ay1, double ax2, double ay2);
    void A_Ten(double ax, double ay);
    void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
    void A_Circle(double ax, double ay, double ar);
    void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2, const std::u16string& am);
    void A_Dim(double lx1, double ly1, double lx2, double ly2,
               double tx1, double ty1, double tx2, double ty2, const std::u16string& m);
    void A_Solid2(double ax1, double ay1, double ax2, double ay2);
    void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    void A_Solid4(double ax1, double ay1, double ax2, double ay2,
                  double ax3, double ay3, double ax4, double ay4);
    void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int32_t acod);
    void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int32_t acod);
    void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari);
    void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari);

private:
    friend class TJGdataTestPeer;
    friend class TJwwReader;        // the record handlers of the reader (JwwRead.cpp)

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

public:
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

    int32_t EntN = 0;
    std::vector<TJwwEntNo> EntNo;          // every entity in the order added

    int32_t EntLineN = 0;
    std::vector<TJwwEntLine> EntLine;
    TJwwEntLine EntSunLine;                // dimension line awaiting its text
    int32_t EntCircN = 0;
    std::vector<TJwwEntCircle> EntCirc;
    int32_t EntArcN = 0;
    std::vector<TJwwEntArc> EntArc;
    int32_t EntTextN = 0;
    std::vector<TJwwEntText> EntText;
    int32_t EntPntN = 0;
    std::vector<TJwwEntPnt> EntPnt;
    int32_t EntMarkN = 0;
    std::vector<TJwwEntMark> EntMark;
    int32_t EntDimN = 0;
    std::vector<TJwwEntDim> EntDim;
    int32_t EntBlkN = 0;
    std::vector<TJwwEntBlk> EntBlk;
    int32_t EntSld2N = 0;
    std::vector<TJwwEntSld2> EntSld2;
    int32_t EntSld3N = 0;
    std::vector<TJwwEntSld3> EntSld3;
    int32_t EntSld4N = 0;
    std::vector<TJwwEntSld4> EntSld4;
    int32_t EntSldCN = 0;
    std::vector<TJwwEntSldC> EntSldC;
    int32_t EntSldEN = 0;
    std::vector<TJwwEntSldC> EntSldE;
    int32_t EntSldON = 0;
    std::vector<TJwwEntSldD> EntSldO;
    int32_t EntSldGN = 0;
    std::vector<TJwwEntSldD> EntSldG;

    // ---- Buffers ----------------------------------------------------------

    int32_t t_MemN = 0;                    // the command buffer
    std::vector<std::u16string> t_Mem;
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

    // The command buffer (t_Mem, t_MemN) as texts, read-only: send commands
    // through SendMem and the S_ operations.
    TJwwCommands Commands() const;
    // Command i, 0-based; an empty text for i outside 0 .. t_MemN - 1.
    std::u16string_view CommandLine(int32_t i) const;

private:
    // ---- Private routines -------------------------------------------------

    // Interprets one record of the exchange file.
    void ParseTempFile(const std::u16string& s);

    // Sets the working attributes and their force flags to the defaults.
    void ResetWorkAttr();

    void AddEntNo(int32_t yn, int32_t no);
    void MakeEntAttr(TJwwEntAttr& att);

    int32_t ConvCol(int32_t col);
    int32_t ConvLtp(int32_t ltp);
    int32_t ColToRGB(int32_t col);

    // Per-kind re-emitters; i is the index into the kind's list.
    void S_EntLine(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    bool S_EntLineP(int32_t i, int32_t pos, int32_t& crv,
                    int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    void S_EntCircle(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    void S_EntArc(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    void S_EntText(int32_t i, int32_t a1, int32_t a2, int32_t a6, int32_t a7);
    void S_EntPnt(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
    void S_EntMark(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
    void S_EntDim(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                  int32_t a5, int32_t a6, int32_t a7);
    void S_EntSld2(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8, int32_t a5);
    void S_EntSld3(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
    void S_EntSld4(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
    void S_EntSldC(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
    void S_EntSldE(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8, int32_t a5);
    void S_EntSldO(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8);
    void S_EntSldG(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8);

    // Why the last load or save failed (LastFileError).
    TJwwFileError FileErr = TJwwFileError::None;
};
