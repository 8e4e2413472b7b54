#include "platform/printer_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace gl::platform {

namespace {

constexpr char esc = 0x1B;
constexpr std::size_t tabStop = 8;

bool isControl(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

// Parameter bytes of the one-letter ESC/P commands (ESC letter n...); the
// ones not listed take none.
int escpParameters(unsigned char command) {
  switch (command) {
    case '!':  // master select
    case '-':  // underline
    case 'W':  // double width
    case 'A':  // line spacing n/72 inch
    case '3':
    case 'J':
    case 'N':  // skip over perforation
    case 'Q':  // right margin
    case 'l':  // left margin
    case 'x':  // letter quality
    case 'k':  // typeface
    case 'p':  // proportional
    case 'S':  // super/subscript
    case 'U':  // unidirectional
    case 'w':  // double height
    case 'q':
    case 'a':  // justification
    case 't':  // character table
    case 'R':  // international set
    case 's':
    case 'r':  // colour
    case 'j':
      return 1;
    case '$':   // absolute position
    case '\\':  // relative position
      return 2;
    default:
      return 0;
  }
}

class Paper {
 public:
  explicit Paper(std::span<const KnownSetup> setups) : setups_(setups) {}

  PrintedReport read(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) i = step(bytes, i);
    endLine(false);
    if (!page_.empty()) report_.pages.push_back(std::move(page_));
    for (const auto& page : report_.pages) {
      report_.longestPage = std::max(report_.longestPage, page.size());
      for (const auto& line : page) report_.widest = std::max(report_.widest, line.size());
    }
    return std::move(report_);
  }

 private:
  // Reads what starts at i; returns where the next item starts.
  std::size_t step(std::string_view bytes, std::size_t i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    const bool reportStart = i == 0 || bytes[i - 1] == '\f';
    if (reportStart || isControl(c)) {
      for (const auto& s : setups_) {
        if (!s.bytes.empty() && bytes.substr(i).starts_with(s.bytes)) {
          knownWide_ = s.wide;
          if (!s.wide) condensed_ = landscape_ = false;
          return i + s.bytes.size();
        }
      }
    }
    if (!isControl(c)) {
      put(static_cast<char>(c));
      return i + 1;
    }
    switch (c) {
      case '\r':
        column_ = 0;
        break;
      case '\n':
      case '\v':
        endLine(true);
        break;
      case '\f':
        formFeed();
        break;
      case '\t':
        column_ = (column_ / tabStop + 1) * tabStop;
        pending_ = true;
        break;
      case '\b':
        if (column_ > 0) --column_;
        break;
      case 0x0F:  // SI: condensed
        condensed_ = true;
        break;
      case 0x12:  // DC2: condensed off
        condensed_ = false;
        break;
      case esc:
        return escape(bytes, i);
      default:  // bell, double-width toggles, device controls: nothing to print
        break;
    }
    return i + 1;
  }

  // An escape sequence at i: a PCL command (ESC, a parameterised character,
  // a group character, then values each ending in a parameter letter, the
  // last in upper case) or an ESC/P command with its parameter bytes.
  std::size_t escape(std::string_view bytes, std::size_t i) {
    if (i + 1 >= bytes.size()) return bytes.size();
    const auto command = static_cast<unsigned char>(bytes[i + 1]);
    const auto third = i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0;
    const bool pcl = command >= 0x21 && command <= 0x2F && command != '!' && command != '-' &&
                     command != '$' &&
                     ((third >= 0x60 && third <= 0x7E) || (third >= '0' && third <= '9'));
    if (pcl) return pclCommand(bytes, i);
    std::size_t next = i + 2;
    switch (command) {
      case 0x0F:  // ESC SI: condensed
      case 'g':   // 15 characters an inch
        condensed_ = true;
        break;
      case 'P':  // 10 characters an inch
      case 'M':  // 12 characters an inch
      case '@':  // reset
        condensed_ = false;
        break;
      case '!':
        if (third & 0x04) condensed_ = true;
        break;
      case 'C':  // page length in lines, or ESC C 0 n in inches
        next += third == 0 ? 2 : 1;
        break;
      case 'D':  // tab stops up to a zero byte
      case 'B': {
        const auto end = bytes.find('\0', next);
        next = end == std::string_view::npos ? bytes.size() : end + 1;
        break;
      }
      default:
        break;
    }
    next += static_cast<std::size_t>(escpParameters(command));
    return std::min(next, bytes.size());
  }

  std::size_t pclCommand(std::string_view bytes, std::size_t i) {
    const char command = bytes[i + 1];
    std::size_t at = i + 2;
    char group = 0;
    if (static_cast<unsigned char>(bytes[at]) >= 0x60) group = bytes[at++];
    while (at < bytes.size()) {
      const std::size_t start = at;
      while (at < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[at])) ||
                                   bytes[at] == '.' || bytes[at] == '+' || bytes[at] == '-'))
        ++at;
      if (at == bytes.size()) break;
      const double value = std::atof(std::string(bytes.substr(start, at - start)).c_str());
      const auto parameter = static_cast<unsigned char>(bytes[at++]);
      const char letter = static_cast<char>(std::toupper(parameter));
      if (command == '&' && group == 'l' && letter == 'O') landscape_ = value == 1 || value == 3;
      if (command == '(' && group == 's' && letter == 'H') condensed_ = value >= 13;
      if (parameter < 0x60) break;  // an upper-case parameter ends the command
    }
    return at;
  }

  // A blank never rubs out what is printed; a character prints over a blank
  // or an underscore, and keeps what an overprint tries to add on top.
  void put(char c) {
    if (line_.size() <= column_) line_.resize(column_ + 1, ' ');
    char& cell = line_[column_];
    if (cell == ' ' || cell == '_') cell = c;
    ++column_;
    pending_ = true;
    if (c != ' ' && (knownWide_ || condensed_ || landscape_)) report_.wide = true;
  }

  void endLine(bool lineFeed) {
    if (lineFeed || pending_) {
      while (!line_.empty() && line_.back() == ' ') line_.pop_back();
      page_.push_back(std::move(line_));
    }
    line_.clear();
    column_ = 0;
    pending_ = false;
  }

  void formFeed() {
    endLine(false);
    if (!page_.empty() || !report_.pages.empty()) report_.pages.push_back(std::move(page_));
    page_.clear();
  }

  std::span<const KnownSetup> setups_;
  PrintedReport report_;
  PrintedPage page_;
  std::string line_;
  std::size_t column_ = 0;
  bool pending_ = false;
  bool knownWide_ = false, condensed_ = false, landscape_ = false;
};

}  // namespace

std::vector<KnownSetup> configuredSetups(const Config& config) {
  std::vector<KnownSetup> setups;
  for (const auto& p : config.printers) {
    if (!p.setupWide.empty()) setups.push_back({p.setupWide, true});
    if (!p.setupNormal.empty()) setups.push_back({p.setupNormal, false});
  }
  std::stable_sort(setups.begin(), setups.end(), [](const KnownSetup& a, const KnownSetup& b) {
    return a.bytes.size() > b.bytes.size();
  });
  return setups;
}

PrintedReport readPrinterBytes(std::string_view bytes, std::span<const KnownSetup> setups) {
  return Paper(setups).read(bytes);
}

}  // namespace gl::platform
