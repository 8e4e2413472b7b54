// SHA-256 of a byte string, as 64 lower-case hexadecimal digits. The import
// log names each CSV it loaded by it, so that the same content is known
// again whatever the file is called.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gl::front {

// The digest of bytes given piece by piece (a large file in chunks).
class Sha256 {
 public:
  Sha256();
  void add(std::string_view bytes);
  // The digest of everything added; the object is spent.
  std::string hex();

 private:
  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> block_{};
  std::size_t filled_ = 0;
  std::uint64_t length_ = 0;
};

std::string sha256Hex(std::string_view bytes);

}  // namespace gl::front
