// The picture formatter with any picture and values: the first byte tells
// how long the picture is, the rest give values (a number or a text by turns
// of their lead byte). A value of the wrong kind for its field is refused
// with std::invalid_argument; nothing else may escape.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "ledgerlib/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t pictureLength = std::min<std::size_t>(data[0], size - 1);
  const std::string picture(reinterpret_cast<const char*>(data + 1), pictureLength);
  std::vector<gl::PictureValue> values;
  for (std::size_t at = 1 + pictureLength; at < size && values.size() < 16;) {
    const std::uint8_t lead = data[at++];
    if (lead & 1) {
      double number = 0;
      const std::size_t take = std::min<std::size_t>(sizeof number, size - at);
      std::memcpy(&number, data + at, take);
      at += take;
      values.emplace_back(number);
    } else {
      const std::size_t take = std::min<std::size_t>(lead >> 1, size - at);
      values.emplace_back(std::string(reinterpret_cast<const char*>(data + at), take));
      at += take;
    }
  }
  try {
    (void)gl::formatPicture(picture, values);
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
