// The host's side of the exchange: JWC_TEMP.TXT written from a drawing in
// memory the way the host writes it, so that a tool can be run and tested
// without the host (jww-run builds its files with it; a test makes its
// fixtures in code). Nothing here throws for bad input.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "JwwTool.h"

// The encodings the host writes its file in.
enum class TJwwHostEncoding {
    CodePage932, // the ANSI code page (932 for the host), CR LF, no byte-order mark
    Utf8Bom,     // UTF-8 with byte-order mark, CR LF
};

// The records of the exchange file for d, one per line, in the order the
// host writes them: the drawing's file name, the settings records (hk, hs,
// hzs, the text kinds, hn, hrgb when any colour value is set, bz when
// Zusun), the current attributes (CurLGrp ... CurFont, lw only when WidF),
// the layer tables (states and names of every group and layer that has
// one), the indicated points, then every entity of EntNo with the
// attribute and mark records it needs before it (blocks included; the
// text-kind table again where a text's kind had other sizes when it was
// read).
//
// Reading the lines back (OpenTempFile) gives d again, field for field and
// bit for bit, for a drawing such as a read gives: the current layer group
// and layer and every entity's in 0..15, names, fonts and texts without
// control characters, tabs or "file=", widths 0 without WidF, the lines of one
// polyline consecutive in EntNo with the same attributes and polyline
// numbers rising in file order, a dimension's text with the dimension's
// attributes, solids without coinciding corners, finite numbers, marks in
// 0..31, IPointN at least the points given. Numbers are written in the
// shortest form that reads back exactly.
std::vector<std::u16string> HostFileLines(const TJGdata& d);

// Writes HostFileLines(d) into path in enc, replacing the file atomically
// as SaveTempFile does; false on failure, with why in error when given. In
// code page 932 a character the code page lacks is written as "?".
bool WriteHostFile(const TJGdata& d, const std::filesystem::path& path, TJwwHostEncoding enc,
                   TJwwFileError* error = nullptr);
