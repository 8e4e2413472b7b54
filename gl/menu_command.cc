// Not built yet: each command says so plainly until its implementation lands.
#include <cstdio>

#include "gl/commands.h"

namespace gl::front {

int menuCommand(const Args&) {
  std::fprintf(stderr, "gl: this command is not built yet\n");
  return 2;
}

int runCommand(const Args&) {
  std::fprintf(stderr, "gl: this command is not built yet\n");
  return 2;
}

}  // namespace gl::front
