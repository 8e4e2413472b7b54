// The host clock, optionally with a fixed time of day (GL_TIME).
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace gl::platform {

// "HH:MM:SS" as a time of day; nothing when malformed.
std::optional<LocalTime> parseTimeOfDay(std::string_view text);
std::unique_ptr<Clock> makeHostClock(std::optional<LocalTime> fixedTimeOfDay);

}  // namespace gl::platform
