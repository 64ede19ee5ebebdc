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
#include <cstdint>
#include <string>
#include <vector>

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

// What OpenTempFile reads of the exchange file.
enum class TJwwReadParts {
    // Every record: the settings, tables, current attributes and indicated
    // points, and the entities.
    All,
    // Everything but the entities, for a tool that only draws: the entity
    // records are known by their first characters and passed over unsplit.
    NoEntities,
};

class TJGdataTestPeer;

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
};
