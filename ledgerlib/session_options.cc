/*
 * Turns what a user types for a program option into a canonical string, or into a sentence saying
 * why it is refused. findOption picks the row from a program's table, and checkOptionValue follows
 * that row's encoding to the matching parser, with allowedText supplying the end of the refusal
 * message. defaultFor fills in a default without checking it. The functions share no state, but
 * findOption's result points into the table and lives only as long as it does.
 */
#include "ledgerlib/session_options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace gl {
namespace {

using E = OptionEncoding;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A whole number in low..high, written with digits only.
std::optional<long> wholeNumber(std::string_view text, long low, long high) {
  // Nine digits at most keep the value within even a 32-bit long; leading zeros count towards the
  // nine.
  if (text.empty() || text.size() > 9) return std::nullopt;
  long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use, so "12a" ends early and is refused here.
  // It does accept a minus sign, and without the last test "-0" would pass as 0.
  if (ec != std::errc{} || end != text.data() + text.size() || text.front() == '-') {
    return std::nullopt;
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

// A plain decimal number (digits, at most one point) in low..high.
std::optional<std::string> decimalNumber(std::string_view text, double low, double high) {
  if (text.empty() || text.size() > 15) return std::nullopt;
  int points = 0, digits = 0;
  for (char c : text) {
    if (c == '.') {
      ++points;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  // "5." and ".5" pass, while "." alone has no digit and is refused.
  if (points > 1 || digits == 0) return std::nullopt;
  double value = std::strtod(std::string(text).c_str(), nullptr);
  if (value < low || value > high) return std::nullopt;
  return std::string(text);
}

}  // namespace

const SessionOption* findOption(const ProgramSessionOptions& program, std::string_view name) {
  for (const auto& o : program.options) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

std::string allowedText(const SessionOption& option) {
  switch (option.encoding) {
    case E::binary:
    case E::word:
    case E::real:
      return std::to_string(option.low) + (option.high - option.low == 1 ? " or " : " to ") +
             std::to_string(option.high);
    case E::flag:
      return "y or n";
    case E::character: {
      std::string out;
      for (std::size_t i = 0; i < option.choices.size(); ++i) {
        // Choices "abc" read "a, b or c": only the last one gets " or ".
        if (i > 0) out += i + 1 == option.choices.size() ? " or " : ", ";
        out += option.choices[i];
      }
      return out;
    }
    case E::text:
      return "up to " + std::to_string(option.width) + " characters";
  }
  return {};
}

std::optional<std::string> checkOptionValue(const SessionOption& option, std::string_view value,
                                            std::string& error) {
  // Leading blanks are part of a text value, so only its trailing ones are cut, further down.
  std::string_view v = option.encoding == E::text ? value : trimmed(value);
  std::optional<std::string> result;
  switch (option.encoding) {
    case E::binary:
    case E::word:
      if (auto n = wholeNumber(v, option.low, option.high)) result = std::to_string(*n);
      break;
    case E::real:
      result = decimalNumber(v, option.low, option.high);
      break;
    case E::flag:
    case E::character:
      if (v.size() == 1) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(v[0])));
        // The character is already folded, so choices must be lower case; a flag is looked up
        // there too, so its row needs choices as well.
        if (option.choices.find(c) != std::string_view::npos) result = std::string(1, c);
      }
      break;
    case E::text: {
      while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
      bool printable = std::all_of(v.begin(), v.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127;
      });
      // Trailing blanks are gone by now and don't count towards the width; an all-blank value
      // passes as an empty string.
      if (printable && v.size() <= option.width) result = std::string(v);
      break;
    }
  }
  if (!result) {
    error = "The value \"" + std::string(value) + "\" is not allowed for " +
            std::string(option.name) + ": use " + allowedText(option) +
            (option.encoding == E::text ? " of plain text." : ".");
  }
  return result;
}

std::string defaultFor(const SessionOption& option, std::string_view runDate) {
  std::string out(option.defaultValue);
  if (auto at = out.find("{date}"); at != std::string::npos) out.replace(at, 6, runDate);
  return out;
}

std::string checkDiskFileName(std::string_view name) {
  // all_of is true for an empty name, so emptiness needs its own test.
  bool safe = !name.empty() && name.size() <= diskFileNameWidth &&
              std::all_of(name.begin(), name.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
              });
  if (safe) return {};
  return "The disk file name \"" + std::string(name) +
         "\" is not allowed: use 1 to 8 letters, digits, - or _.";
}

}  // namespace gl
