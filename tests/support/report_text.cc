/*
 * Builds the expected text of a report and explains how an actual report departs from it.
 * ReportText appends straight to its text, while Pages holds the lines of the current page until
 * endPage() adds the filling, the footing and the form feed. For a comparison, both reports are
 * split into lines that know their page and place, the first unequal pair is found, and the lines
 * around it are written with control characters made visible.
 */
#include "tests/support/report_text.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace gl::test {

ReportText& ReportText::line(std::string_view text) {
  text_ += text;
  text_ += crlf;
  return *this;
}

ReportText& ReportText::lines(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) line(t);
  return *this;
}

ReportText& ReportText::emptyLines(int count) {
  for (int i = 0; i < count; ++i) line("");
  return *this;
}

ReportText& ReportText::formFeed() {
  text_ += '\f';
  return *this;
}

ReportText& ReportText::raw(std::string_view text) {
  text_ += text;
  return *this;
}

// Held back until endPage(); text() does not show lines of a page that has not been ended.
Pages& Pages::line(const std::string& text) {
  current_.push_back(text);
  return *this;
}

Pages& Pages::lines(const std::vector<std::string>& texts) {
  for (const auto& t : texts) line(t);
  return *this;
}

// With fillTo 3 and one line on the page, two lines of one blank are added before the footing. A
// page that already holds fillTo lines or more gets no filling and the footing follows at once, so
// the footing lines are not counted in fillTo.
Pages& Pages::endPage() {
  while (static_cast<int>(current_.size()) < fillTo_) current_.push_back(" ");
  for (const auto& f : footing_) current_.push_back(f);
  for (const auto& l : current_) text_ += l + crlf;
  text_ += '\f';
  current_.clear();
  return *this;
}

Pages& Pages::raw(std::string_view text) {
  text_ += text;
  return *this;
}

std::string blanks(std::size_t n) {
  return std::string(n, ' ');
}

std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : blanks(width - text.size()) + text;
}

std::string chartDescription(const std::string& text) {
  return text.size() >= 25 ? text : text + blanks(25 - text.size());
}

// Parts are taken in the order given, not sorted. Columns must be 1 or more, since column - 1
// becomes an unsigned length. For {1, "A"}, {5, "B"} the line grows to four characters before "B"
// is added.
std::string columns(const std::vector<std::pair<int, std::string>>& parts) {
  std::string out;
  for (const auto& [column, text] : parts) {
    const auto start = static_cast<std::size_t>(column - 1);
    if (out.size() < start) out.resize(start, ' ');
    out += text;
  }
  return out;
}

namespace {

// A report split at its CR LF line ends; a form feed begins a new page and
// stays at the start of the line it precedes.
struct Line {
  std::string text;
  int page = 1;
  int lineOnPage = 1;
};

// A final CR LF adds no empty line after it, and an empty report has no lines. A lone CR or LF
// does not end a line but stays in its text, where shown() makes it visible.
std::vector<Line> splitReport(std::string_view report) {
  std::vector<Line> lines;
  int page = 1, onPage = 0;
  std::size_t at = 0;
  while (at < report.size()) {
    std::size_t end = report.find(crlf, at);
    const bool last = end == std::string_view::npos;
    if (last) end = report.size();
    const std::string_view text = report.substr(at, end - at);
    const auto feeds = static_cast<int>(std::count(text.begin(), text.end(), '\f'));
    if (feeds > 0) {
      page += feeds;
      onPage = 0;
    }
    lines.push_back({std::string(text), page, ++onPage});
    at = last ? end : end + crlf.size();
  }
  return lines;
}

std::string shown(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Without the cast, bytes from 0x80 up could be negative and pass for control characters; as
    // unsigned values they are copied unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\f') {
      out += "<FF>";
    } else if (c == '\r') {
      out += "<CR>";
    } else if (u < 0x20 || u == 0x7f) {
      char code[8];
      std::snprintf(code, sizeof code, "<%02X>", u);
      out += code;
    } else {
      out += c;
    }
  }
  return out + "|";
}

}  // namespace

namespace {

std::string joinedWords(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::string joined;
  for (std::string word; in >> word;) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

}  // namespace

std::string lineWords(std::string_view report, std::string_view start) {
  const std::string wanted = joinedWords(start);
  std::istringstream lines{std::string(report)};
  for (std::string line; std::getline(lines, line);) {
    const std::string words = joinedWords(line);
    // The match must end at a word boundary: "Cash" finds "Cash $ 7" but not "Cashier 7". CR and
    // form feed count as white space, so joinedWords() has already dropped them.
    if (words.rfind(wanted, 0) == 0 &&
        (words.size() == wanted.size() || words[wanted.size()] == ' '))
      return words;
  }
  return {};
}

::testing::AssertionResult sameReport(std::string_view actual, std::string_view expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  const std::vector<Line> a = splitReport(actual), e = splitReport(expected);
  std::size_t n = 0;
  while (n < a.size() && n < e.size() && a[n].text == e[n].text) ++n;
  auto result = ::testing::AssertionFailure();
  result << "the report differs from the expected one at line " << n + 1;
  // The place is taken from the expected report, or from the actual one when that runs longer. It
  // is null when the split lines all agree and just the last CR LF differs.
  const Line* where = n < e.size() ? &e[n] : (n < a.size() ? &a[n] : nullptr);
  if (where) result << " (page " << where->page << ", line " << where->lineOnPage << ")";
  result << "; " << a.size() << " lines written, " << e.size() << " expected\n";
  const std::string missing = "(no line)";
  const auto text = [&](const std::vector<Line>& lines, std::size_t i) {
    return i < lines.size() ? shown(lines[i].text) : missing;
  };
  if (n < a.size() && n < e.size()) {
    const std::string& x = a[n].text;
    const std::string& y = e[n].text;
    // When one line is the beginning of the other, this stops at the shorter one's end and names
    // the column after it. A form feed takes up a column too.
    std::size_t column = 0;
    while (column < x.size() && column < y.size() && x[column] == y[column]) ++column;
    result << "first different column: " << column + 1 << "\n";
  }
  const std::size_t from = n >= 2 ? n - 2 : 0;
  for (std::size_t i = from; i < n; ++i) result << "      same " << text(e, i) << "\n";
  result << "  expected " << text(e, n) << "\n";
  result << "    actual " << text(a, n) << "\n";
  // Up to two more pairs, stopping once both reports have run out; the shorter one shows "(no
  // line)".
  for (std::size_t i = n + 1; i < n + 3 && (i < a.size() || i < e.size()); ++i) {
    result << "  expected " << text(e, i) << "\n";
    result << "    actual " << text(a, i) << "\n";
  }
  return result;
}

}  // namespace gl::test
