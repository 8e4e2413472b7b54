// Every program that has been built runs over the demo data home headless,
// as the tour in docs/demo.md runs it, to the end with status 0, each report
// to a disk file NAME.OUT in the company's directory (tests/demo/program_runs.h).
#include <gtest/gtest.h>

#include "tests/demo/program_runs.h"

namespace gl::test::demo {
namespace {

class DemoPrograms : public ::testing::TestWithParam<Case> {};

TEST_P(DemoPrograms, RunsToTheEnd) {
  const Case& c = GetParam();
  if (const auto missing = missingProgram(c)) GTEST_SKIP() << *missing << " is not built";
  TempDir dir;
  runCase(c, dir.path(), dir.path() / "home");
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, DemoPrograms, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace gl::test::demo
