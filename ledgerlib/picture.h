// Picture formatting: numbers and texts laid out by pictures, texts in which
// "#", ",", ".", "-", "!" and backslash fields mark positions and every other
// character is copied as it stands.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gl {

using PictureValue = std::variant<double, std::string>;

// Formats the values into the picture's fields from left to right.
std::string formatPicture(std::string_view picture, const std::vector<PictureValue>& values);

}  // namespace gl
