// SHA-256 of a byte string, as 64 lower-case hexadecimal digits. The import
// log names each CSV it loaded by it, so that the same content is known
// again whatever the file is called.
#pragma once

#include <string>
#include <string_view>

namespace gl::front {

std::string sha256Hex(std::string_view bytes);

}  // namespace gl::front
