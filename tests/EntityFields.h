// Every field of every entity as one text, doubles by their bits, so that
// two drawings compare field for field. Free of GoogleTest, so that fuzz
// targets can use it too.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "JwwGaibu.h"
#include "ReadFields.h"
#include "TestUtil.h"

namespace testutil {

class TEntityText {
public:
    TEntityText& operator<<(double v) { return Put(std::to_string(std::bit_cast<uint64_t>(v))); }
    TEntityText& operator<<(int32_t v) { return Put(std::to_string(v)); }
    TEntityText& operator<<(const std::u16string& v) { return Put(testutil::Utf8(v)); }
    TEntityText& operator<<(const TJwwEntAttr& a)
    {
        return *this << a.IPNo << a.LGrp << a.Lay << a.Col << a.Ltp << a.Wid << a.Attr;
    }
    TEntityText& operator<<(const TJwwEntLine& l) { return *this << l.att << l.CrvNo << l.x1 << l.y1 << l.x2 << l.y2; }
    TEntityText& operator<<(const TJwwEntText& t)
    {
        return *this << t.att << t.no << t.cc << t.cn << t.mw << t.mh << t.md << t.x1 << t.y1 << t.x2 << t.y2 << t.fo
                     << t.st;
    }
    std::string Take() { return std::move(s_); }

private:
    TEntityText& Put(const std::string& s)
    {
        s_ += s + ' ';
        return *this;
    }
    std::string s_;
};

// Every entity of d, in order and field for field.
inline std::string EntityFields(const TJGdata& d)
{
    TEntityText t;
    for (const TJwwEntNo& e : d.Entities())
        t << e.yn << e.no;
    t << static_cast<int32_t>(-1);
    for (const auto& l : d.Lines()) t << l;
    for (const auto& c : d.Circles()) t << c.att << c.cx << c.cy << c.cr;
    for (const auto& a : d.Arcs()) t << a.att << a.cx << a.cy << a.cr << a.sa << a.ea << a.he << a.ka;
    for (const auto& x : d.Texts()) t << x;
    for (const auto& p : d.Points()) t << p.att << p.px << p.py;
    for (const auto& m : d.Marks()) t << m.att << m.px << m.py << m.bai << m.ang << m.cod;
    for (const auto& m : d.Dims()) t << m.att << m.lin << m.txt;
    for (const auto& b : d.Blocks()) t << b.att << b.px << b.py << b.nam;
    for (const auto& s : d.Solids2()) t << s.att << s.Color << s.x1 << s.y1 << s.x2 << s.y2;
    for (const auto& s : d.Solids3()) t << s.att << s.Color << s.x1 << s.y1 << s.x2 << s.y2 << s.x3 << s.y3;
    for (const auto& s : d.Solids4())
        t << s.att << s.Color << s.x1 << s.y1 << s.x2 << s.y2 << s.x3 << s.y3 << s.x4 << s.y4;
    for (const auto* list : {&d.EntSldC, &d.EntSldE}) {
        const auto n = list == &d.EntSldC ? d.SolidsC() : d.SolidsE();
        for (const auto& s : n) t << s.att << s.Color << s.cx << s.cy << s.cr << s.he << s.ka << s.sa << s.da << s.fl;
    }
    for (const auto& s : d.SolidsO()) t << s.att << s.Color << s.cx << s.cy << s.cr << s.he << s.ka << s.sa << s.da << s.ri;
    for (const auto& s : d.SolidsG()) t << s.att << s.Color << s.cx << s.cy << s.cr << s.he << s.ka << s.sa << s.da << s.ri;
    return t.Take();
}

// Every field a read fills, entities included, without the reader's working
// state (which records leave behind differently) and the encoding.
inline TFields DrawingFields(TJGdata& d)
{
    TFields out;
    for (auto& f : NonEntityFields(d))
        if (!f.first.starts_with("w_") && f.first != "MojiCode")
            out.push_back(f);
    out.emplace_back("entities", EntityFields(d));
    return out;
}

} // namespace testutil
