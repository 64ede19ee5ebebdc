// Reaches the private working state and routines of TJGdata for the tests,
// without widening the class's public interface.
#pragma once

#include <vector>

#include "JwwGaibu.h"

// Static functions that take a TJGdata and either return a reference to one of its private members
// or pass their arguments on to one of its private routines. The class has no state of its own, so
// what a test sets through one function is seen by the next call only because both work on the
// same object. The references alias the object: writing through one changes it at once, and none
// may be used after the object is gone. NonEntityFields reads the working state through these
// functions, while the re-emitter wrappers first look their record up with Record.
class TJGdataTestPeer {
public:
    // Working attribute state.
    static bool& FlgLGrp(TJGdata& d) { return d.w_FlgLGrp; }
    static bool& FlgLay(TJGdata& d) { return d.w_FlgLay; }
    static bool& FlgCol(TJGdata& d) { return d.w_FlgCol; }
    static bool& FlgLtp(TJGdata& d) { return d.w_FlgLtp; }
    static bool& FlgWid(TJGdata& d) { return d.w_FlgWid; }
    static bool& FlgMjs(TJGdata& d) { return d.w_FlgMjs; }
    // This flag and the three after it are not among the fields NonEntityFields lists, so a
    // difference in them does not show in FirstDifference; a test that cares must read them here.
    static bool& FlgMbs(TJGdata& d) { return d.w_FlgMbs; }
    static bool& FlgFont(TJGdata& d) { return d.w_FlgFont; }
    static bool& FlgPCol(TJGdata& d) { return d.w_FlgPCol; }
    static bool& FlgSCol(TJGdata& d) { return d.w_FlgSCol; }
    static int32_t& IPNo(TJGdata& d) { return d.w_IPNo; }
    static int32_t& LGrp(TJGdata& d) { return d.w_LGrp; }
    static int32_t& Lay(TJGdata& d) { return d.w_Lay; }
    static int32_t& Col(TJGdata& d) { return d.w_Col; }
    static int32_t& Ltp(TJGdata& d) { return d.w_Ltp; }
    static int32_t& Wid(TJGdata& d) { return d.w_Wid; }
    static int32_t& Mjs(TJGdata& d) { return d.w_Mjs; }
    // NonEntityFields compares this double and the next two by their bits, so setting -0.0 where
    // another object has 0.0 counts as a difference.
    static double& MjsW(TJGdata& d) { return d.w_MjsW; }
    static double& MjsH(TJGdata& d) { return d.w_MjsH; }
    static double& MjsD(TJGdata& d) { return d.w_MjsD; }
    static int32_t& MjsC(TJGdata& d) { return d.w_MjsC; }
    static int32_t& Mbs(TJGdata& d) { return d.w_Mbs; }
    static std::u16string& Font(TJGdata& d) { return d.w_Font; }
    // From here to PtCol the values are left out of NonEntityFields, which counts such state as
    // the entities' own; SlCol is listed there again.
    static int32_t& Attr(TJGdata& d) { return d.w_Attr; }
    static int32_t& CrvNo(TJGdata& d) { return d.w_CrvNo; }
    static bool& CrvFl(TJGdata& d) { return d.w_CrvFl; }
    static bool& DimFl(TJGdata& d) { return d.w_DimFl; }
    static int32_t& PtCol(TJGdata& d) { return d.w_PtCol; }
    static int32_t& SlCol(TJGdata& d) { return d.w_SlCol; }

    // Where a read, a re-emission and a write-back go onto threads, and
    // their chunks' sizes.
    static TJGdata::TWorkSplit& Split(TJGdata& d) { return d.Split; }
    // Every chunk of one entry, line or piece of a few bytes, and threads
    // from the first byte on: a few lines make many chunks.
    static void SplitSmall(TJGdata& d, int32_t pieceBytes = 16)
    {
        // The values go to the members by position, so a change in the member order of TWorkSplit
        // has to be followed here. The whole setting is replaced: adjust single members through
        // Split after this call, not before.
        d.Split = {0, pieceBytes, 0, 1, 1};
    }

    // Private routines.
    static void ParseTempFile(TJGdata& d, const std::u16string& s) { d.ParseTempFile(s); }
    // Both numbers are int32_t, so swapped arguments still compile; the kind comes first, then the
    // index.
    static void AddEntNo(TJGdata& d, int32_t yn, int32_t no) { d.AddEntNo(yn, no); }
    static void MakeEntAttr(TJGdata& d, TJwwEntAttr& att) { d.MakeEntAttr(att); }
    static int32_t ConvCol(TJGdata& d, int32_t col) { return d.ConvCol(col); }
    static int32_t ConvLtp(TJGdata& d, int32_t ltp) { return d.ConvLtp(ltp); }
    static int32_t ColToRGB(TJGdata& d, int32_t col) { return d.ColToRGB(col); }

    // Per-kind re-emitters, of record i of the kind's list (none outside it).
    template <typename T>
    static const T* Record(const std::vector<T>& list, int32_t count, int32_t i)
    {
        // The sign is tested first because the cast would turn -1 into a huge index. Count and
        // size are tested separately since a list may be longer than its count: with count 2 and
        // size 5, i = 1 gives the second record and i = 2 gives nullptr although that slot exists.
        // The pointer goes into the vector, so it is good only until the list reallocates.
        return i >= 0 && i < count && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
    }
    static void S_EntLine(TJGdata& d, int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) { if (auto* r = Record(d.EntLine, d.EntLineN, i)) d.S_EntLine(*r, a1, a2, a3, a4, a5); }
    // Takes the index itself instead of a record, so Record's range check does not apply here. The
    // caller's crv is passed by reference and can come back changed.
    static bool S_EntLineP(TJGdata& d, int32_t i, int32_t pos, int32_t& crv, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) { return d.S_EntLineP(i, pos, crv, a1, a2, a3, a4, a5); }
    static void S_EntCircle(TJGdata& d, int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) { if (auto* r = Record(d.EntCirc, d.EntCircN, i)) d.S_EntCircle(*r, a1, a2, a3, a4, a5); }
    static void S_EntArc(TJGdata& d, int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) { if (auto* r = Record(d.EntArc, d.EntArcN, i)) d.S_EntArc(*r, a1, a2, a3, a4, a5); }
    // The parameter numbers skip here: the third option is a6, not a3. As all are int32_t, a call
    // copied from another kind compiles but sets the wrong options.
    static void S_EntText(TJGdata& d, int32_t i, int32_t a1, int32_t a2, int32_t a6, int32_t a7) { if (auto* r = Record(d.EntText, d.EntTextN, i)) d.S_EntText(*r, a1, a2, a6, a7); }
    static void S_EntPnt(TJGdata& d, int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5) { if (auto* r = Record(d.EntPnt, d.EntPntN, i)) d.S_EntPnt(*r, a1, a2, a3, a5); }
    static void S_EntMark(TJGdata& d, int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5) { if (auto* r = Record(d.EntMark, d.EntMarkN, i)) d.S_EntMark(*r, a1, a2, a3, a5); }
    static void S_EntDim(TJGdata& d, int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7) { if (auto* r = Record(d.EntDim, d.EntDimN, i)) d.S_EntDim(*r, a1, a2, a3, a4, a5, a6, a7); }
    // a8 stands before a5, as in S_EntSldE; the other solid kinds end at a8.
    static void S_EntSld2(TJGdata& d, int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8, int32_t a5) { if (auto* r = Record(d.EntSld2, d.EntSld2N, i)) d.S_EntSld2(*r, a1, a2, a3, a8, a5); }
    static void S_EntSld3(TJGdata& d, int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8) { if (auto* r = Record(d.EntSld3, d.EntSld3N, i)) d.S_EntSld3(*r, a1, a2, a3, a8); }
    static void S_EntSld4(TJGdata& d, int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8) { if (auto* r = Record(d.EntSld4, d.EntSld4N, i)) d.S_EntSld4(*r, a1, a2, a3, a8); }
    static void S_EntSldC(TJGdata& d, int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8) { if (auto* r = Record(d.EntSldC, d.EntSldCN, i)) d.S_EntSldC(*r, a1, a2, a3, a8); }
    static void S_EntSldE(TJGdata& d, int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8, int32_t a5) { if (auto* r = Record(d.EntSldE, d.EntSldEN, i)) d.S_EntSldE(*r, a1, a2, a3, a8, a5); }
    static void S_EntSldO(TJGdata& d, int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8) { if (auto* r = Record(d.EntSldO, d.EntSldON, i)) d.S_EntSldO(*r, a1, a2, a3, a8); }
    static void S_EntSldG(TJGdata& d, int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a8) { if (auto* r = Record(d.EntSldG, d.EntSldGN, i)) d.S_EntSldG(*r, a1, a2, a3, a8); }
};
