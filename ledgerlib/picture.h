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

namespace picture_detail {
// A number field as its picture lays it out.
struct NumberField {
  int digitPositions = 0;  // "#" and "," before the point
  int decimals = 0;
  bool point = false;
  bool commas = false;
  bool trailingSign = false;
};
}  // namespace picture_detail

// A picture taken apart once, for a line laid out many times (a report's
// journal line): append() gives what appendPicture gives with its text.
class Picture {
 public:
  explicit Picture(std::string_view picture);
  void append(std::string& out, std::span<const PictureValue> values) const;
  void append(std::string& out, std::initializer_list<PictureValue> values) const {
    append(out, std::span<const PictureValue>(values.begin(), values.size()));
  }

 private:
  friend void appendPicture(std::string& out, std::string_view picture,
                            std::span<const PictureValue> values);
  struct Piece {
    enum Kind { literal, number, firstCharacter, text } kind = literal;
    std::size_t from = 0, length = 0;  // the literal's characters; a text field's width
    picture_detail::NumberField numberField;
  };
  static Piece nextPiece(std::string_view picture, std::size_t& at);
  template <typename EachPiece>
  static void fill(std::string& out, std::string_view picture, EachPiece eachPiece,
                   std::span<const PictureValue> values);

  std::string text_;
  std::vector<Piece> pieces_;
};
// The same for values listed in place: formatPicture(picture, {amount}).
inline std::string formatPicture(std::string_view picture,
                                 std::initializer_list<PictureValue> values) {
  return formatPicture(picture, std::span<const PictureValue>(values.begin(), values.size()));
}

}  // namespace gl
