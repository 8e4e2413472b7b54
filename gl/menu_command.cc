// Not built yet: the menu says so plainly until its implementation lands.
#include <cstdio>

#include "gl/commands.h"

namespace gl::front {

int menuCommand(const Args&) {
  std::fprintf(stderr, "gl: the menu is not built yet\n");
  return 2;
}

}  // namespace gl::front
