// Picture formatting: numbers and texts laid out by pictures, texts in which
// "#", ",", ".", "-", "!" and backslash fields mark positions and every other
// character is copied as it stands.
//
// Fields: "#" starts a number field that goes on over "#", "," (before the
// point) and one "."; a "-" right after it is a trailing sign. "!" is the
// first character of a text; a backslash, n blanks and a backslash is a text
// of n + 2 positions. A backslash that no other backslash closes after
// blanks is a literal.
//
// The values fill the fields from left to right. When they run out, the
// output ends just before the first field left without a value; when there
// are more values than fields, the picture is used again from its start.
// A number field needs a double, a text field a string or a view of one
// (std::invalid_argument otherwise); a view is taken without a copy and must
// outlive the call.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gl {

using PictureValue = std::variant<double, std::string, std::string_view>;

// Formats the values into the picture's fields from left to right.
std::string formatPicture(std::string_view picture, std::span<const PictureValue> values);
// The same appended to `out`, for a caller that reuses one buffer line after
// line.
void appendPicture(std::string& out, std::string_view picture,
                   std::span<const PictureValue> values);
inline void appendPicture(std::string& out, std::string_view picture,
                          std::initializer_list<PictureValue> values) {
  appendPicture(out, picture, std::span<const PictureValue>(values.begin(), values.size()));
}
// The same for values listed in place: formatPicture(picture, {amount}).
inline std::string formatPicture(std::string_view picture,
                                 std::initializer_list<PictureValue> values) {
  return formatPicture(picture, std::span<const PictureValue>(values.begin(), values.size()));
}

}  // namespace gl
