// jww-run's options that build the exchange file: the indicated points and
// the host's current attributes, as a user writes them on the command line.
#pragma once

#include <string_view>

#include "JwwGaibu.h"

namespace kit {

// A number as the library reads one; false for anything that is none.
bool ParseReal(std::string_view s, double& v);

// "x,y x,y ...": indicated points 1, 2, ... (at most 99); false for a
// malformed list, d then partly set.
bool SetPoints(TJGdata& d, std::string_view points);

// "lg2,ly3,lc5,lt1,lw3,cn3": the host's current layer group and layer (one
// hexadecimal digit), colour, line type, width (which sets WidF) and text
// kind 1..10; false for an item it does not know.
bool SetCurrent(TJGdata& d, std::string_view list);

} // namespace kit
