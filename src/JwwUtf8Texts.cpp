// The operations that take a text, with the text in UTF-8: converted once,
// then the UTF-16 operation of the same name.
#include "JwwGaibu.h"

namespace {

// Returns an owning string, so the converted text outlives the view it came from and lasts until
// the forwarded call has returned.
std::u16string Text(std::string_view s)
{
    return Utf8ToText(s);
}

// char8_t and char are both one byte wide, so the size carries over unchanged and no terminating
// null is needed.
std::u16string Text(std::u8string_view s)
{
    // char may alias the bytes of any object.
    return Utf8ToText(std::string_view(reinterpret_cast<const char*>(s.data()), s.size()));
}

} // namespace

// Text yields a std::u16string, which converts to neither UTF-8 view type, so overload resolution
// picks the UTF-16 SendMem; a narrow result here would make the function call itself without end.
void TJGdata::SendMem(std::string_view s) { SendMem(Text(s)); }
void TJGdata::SendMem(std::u8string_view s) { SendMem(Text(s)); }
void TJGdata::S_Comment(std::string_view s) { S_Comment(Text(s)); }
void TJGdata::S_Comment(std::u8string_view s) { S_Comment(Text(s)); }
void TJGdata::S_Font(std::string_view fnt) { S_Font(Text(fnt)); }
void TJGdata::S_Font(std::u8string_view fnt) { S_Font(Text(fnt)); }
void TJGdata::A_Font(std::string_view fnt) { A_Font(Text(fnt)); }
void TJGdata::A_Font(std::u8string_view fnt) { A_Font(Text(fnt)); }

// Range and blank checks stay in the UTF-16 overload: a no of 12 passes through here and is
// written there with the key for 0.
void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2, std::string_view m)
{
    S_Text(no, x1, y1, x2, y2, Text(m));
}

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2, std::u8string_view m)
{
    S_Text(no, x1, y1, x2, y2, Text(m));
}

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2, std::string_view am)
{
    A_Text(ano, ax1, ay1, ax2, ay2, Text(am));
}

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2, std::u8string_view am)
{
    A_Text(ano, ax1, ay1, ax2, ay2, Text(am));
}

// A text that is blank after conversion is still forwarded, because the UTF-16 overload then
// writes the measured length, 5 before rounding for (0, 0) to (3, 4).
void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, std::string_view m)
{
    S_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, Text(m));
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, std::u8string_view m)
{
    S_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, Text(m));
}

// Eight adjacent doubles mean the compiler cannot catch a swapped pair, so the order must match
// the declaration exactly.
void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, std::string_view m)
{
    A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, Text(m));
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, std::u8string_view m)
{
    A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, Text(m));
}
