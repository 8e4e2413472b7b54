// The numeric value of a text as the programs take it: the leading number,
// blanks ignored anywhere in it, 0 when there is none. "12 3" is 123, " -7x"
// is -7, "A12" is 0. Used for every field that is read "as a number".
#pragma once

#include <string>
#include <string_view>

namespace gl {

double numericValue(std::string_view text);

// The plain decimal text of a value: an integer without a point when the
// value is whole, otherwise the shortest text that reads back as the value.
std::string plainDecimal(double value);

}  // namespace gl
