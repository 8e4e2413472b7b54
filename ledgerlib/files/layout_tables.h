// Short builders for the layout tables of the file families, so each table
// reads like the record layout it declares: one line per field, positions
// counted from 1. Used only by the .cc files that define the layouts.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "ledgerlib/files/layout.h"

namespace gl::files::table {

inline Field text(std::string name, int position, int width) {
  return {std::move(name), position, width, Encoding::text, {}, {}};
}
inline Field digits(std::string name, int position, int width) {
  return {std::move(name), position, width, Encoding::digits, {}, {}};
}
inline Field number(std::string name, int position, int width) {
  return {std::move(name), position, width, Encoding::number, {}, {}};
}
inline Field int16(std::string name, int position) {
  return {std::move(name), position, 2, Encoding::int16, {}, {}};
}
inline Field mbf(std::string name, int position) {
  return {std::move(name), position, 8, Encoding::mbfDouble, {}, {}};
}
inline Field mbfSingle(std::string name, int position) {
  return {std::move(name), position, 4, Encoding::mbfSingle, {}, {}};
}
inline Field ieeeSingle(std::string name, int position) {
  return {std::move(name), position, 4, Encoding::ieeeSingle, {}, {}};
}
inline Field bytes(std::string name, int position, int width) {
  return {std::move(name), position, width, Encoding::bytes, {}, {}};
}
inline Field unused(int position, int width) {
  return {"unused_" + std::to_string(position), position, width, Encoding::unused, {}, {}};
}
// A field that repeats `source`'s value (same width and encoding).
inline Field copy(const Field& source, int position) {
  Field f = source;
  f.name = source.name + "_copy";
  f.position = position;
  f.copyOf = source.name;
  return f;
}
// Constant bytes written into every record.
inline Field constant(std::string name, int position, std::string value, Encoding e) {
  const int width = static_cast<int>(value.size());
  return {std::move(name), position, width, e, {}, std::move(value)};
}
// The "ONEREC" key of a single-record file, positions 1-6.
inline Field onerecKey() {
  return constant("key", 1, "ONEREC", Encoding::text);
}

inline Key key(std::initializer_list<KeySegment> segments, bool duplicates = false,
               bool modifiable = false) {
  return {std::vector<KeySegment>(segments), duplicates, modifiable};
}

}  // namespace gl::files::table
