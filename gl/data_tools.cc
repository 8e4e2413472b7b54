// Not built yet: each command says so plainly until its implementation lands.
#include <cstdio>

#include "gl/commands.h"

namespace gl::front {

int initCommand(const Args&) {
  std::fprintf(stderr, "gl: this command is not built yet\n");
  return 2;
}

int companyCommand(const Args&) {
  std::fprintf(stderr, "gl: this command is not built yet\n");
  return 2;
}

int importCommand(const Args&) {
  std::fprintf(stderr, "gl: this command is not built yet\n");
  return 2;
}

int exportCommand(const Args&) {
  std::fprintf(stderr, "gl: this command is not built yet\n");
  return 2;
}

int fieldsCommand(const Args&) {
  std::fprintf(stderr, "gl: this command is not built yet\n");
  return 2;
}

}  // namespace gl::front
