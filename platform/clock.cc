// The host clock. GL_TIME=HH:MM:SS fixes the time of day (reports print it),
// so that tests see the same report every run; the date stays real.
#include "platform/clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace gl::platform {

namespace {

class HostClock : public Clock {
 public:
  explicit HostClock(std::optional<LocalTime> fixed) : fixed_(fixed) {}

  LocalTime now() override {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalTime result{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec};
    if (fixed_) {
      result.hour = fixed_->hour;
      result.minute = fixed_->minute;
      result.second = fixed_->second;
    }
    return result;
  }

 private:
  std::optional<LocalTime> fixed_;
};

}  // namespace

std::optional<LocalTime> parseTimeOfDay(std::string_view text) {
  int h = 0, m = 0, s = 0;
  char tail = 0;
  std::string copy(text);
  if (text.size() != 8 || std::sscanf(copy.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &tail) != 3 ||
      h > 23 || m > 59 || s > 59 || h < 0 || m < 0 || s < 0) {
    return std::nullopt;
  }
  LocalTime t;
  t.hour = h;
  t.minute = m;
  t.second = s;
  return t;
}

std::unique_ptr<Clock> makeHostClock(std::optional<LocalTime> fixedTimeOfDay) {
  return std::make_unique<HostClock>(fixedTimeOfDay);
}

}  // namespace gl::platform
