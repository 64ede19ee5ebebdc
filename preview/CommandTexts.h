// A command file's texts at the sizes the host gives them: a command file
// carries no table of text kinds and no layer-group scales, so its texts
// take those of the exchange file the tool ran on.
#pragma once

#include "JwwGaibu.h"

namespace jwwpreview {

// Gives commands the exchange file's kinds and scales: a text (a dimension's
// included) of kind 1..10 takes the width, height, spacing and colour of that
// kind; texts of kind 0 keep the sizes they were given.
void SizeCommandTexts(TJGdata& commands, const TJGdata& exchange);

} // namespace jwwpreview
