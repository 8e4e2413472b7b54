/*
 * Collects a report's printer bytes, works out the page geometry and puts the finished PDF on
 * disk. PdfChannel only gathers bytes until close, which parses them, has renderPdf draw them and
 * hands the result to placeFile. renderPdf passes the drawing to the PDF module, which calls back
 * pdfPageLayout for its measures. convertToPdf takes the same path for bytes that already exist.
 */
#include "platform/pdf_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/modules.h"

namespace gl::platform {

namespace {

namespace fs = std::filesystem;

constexpr double letterShort = 612, letterLong = 792;  // points
constexpr double margin = 36;
constexpr double cellWidthToHeight = 0.6;
constexpr std::size_t normalColumns = 80, wideColumns = 132, pageLines = 60;

IoError errnoError(int code, const std::string& what) {
  return IoError{code, what + ": " + std::strerror(code)};
}

// Carries on after a short write or a signal. A write that returns 0 is reported as EIO, since
// repeating it could loop for ever.
std::optional<IoError> writeAll(int fd, std::string_view bytes, const std::string& what) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return errnoError(n < 0 ? errno : EIO, what);
    done += static_cast<std::size_t>(n);
  }
  return std::nullopt;
}

// Writes the bytes to a temporary file beside `path` and renames it to
// `path`. Without `replace`, an existing `path` is left alone and the error
// is EEXIST.
std::optional<IoError> placeFile(const fs::path& path, std::string_view bytes, bool replace) {
  const std::string what = path.string();
  // For "out.pdf" the pattern is ".out.pdf-XXXXXX"; mkostemp needs the six X at the end. The same
  // directory keeps the rename within one file system.
  std::string hidden = path.filename().string() + "-XXXXXX";
  hidden.insert(hidden.begin(), '.');
  std::string temporary = (path.parent_path() / hidden).string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return errnoError(errno, what);
  auto error = writeAll(fd, bytes, what);
  // mkostemp creates the file readable by its owner only.
  if (!error && ::fchmod(fd, 0644) != 0) error = errnoError(errno, what);
  // Flushed before the rename, so that the final name does not reach the disk ahead of the
  // contents.
  if (!error && ::fsync(fd) != 0) error = errnoError(errno, what);
  // Closed whatever happened before, but the first error is the one kept.
  if (::close(fd) != 0 && !error) error = errnoError(errno, what);
  if (!error) {
    int placed = replace ? std::rename(temporary.c_str(), path.c_str())
                         : ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(),
                                       RENAME_NOREPLACE);
    if (placed != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
      // A file system without the no-replace rename: a hard link is just as
      // sure not to replace.
      placed = ::link(temporary.c_str(), path.c_str());
      // After a link both names lead to the file, so the temporary one is dropped.
      if (placed == 0) ::unlink(temporary.c_str());
    }
    if (placed != 0) error = errnoError(errno, what);
  }
  if (error) ::unlink(temporary.c_str());
  return error;
}

class PdfChannel : public OutputChannel {
 public:
  explicit PdfChannel(PdfTarget target) : target_(std::move(target)) {}
  ~PdfChannel() override = default;

  std::optional<IoError> write(std::string_view bytes) override {
    if (closed_) return IoError{EBADF, "the PDF is closed"};
    bytes_.append(bytes);
    return std::nullopt;
  }

  std::optional<IoError> close() override {
    if (closed_) return std::nullopt;
    closed_ = true;
    const PrintedReport report = readPrinterBytes(bytes_, target_.setups);
    std::string pdf;
    if (auto error = renderPdf(report, target_.title, pdf)) return error;
    fs::path path = target_.path;
    if (!path.empty()) {
      if (auto error = placeFile(path, pdf, true)) return error;
    } else {
      // A failure here is not examined; placeFile then fails to create its temporary file and
      // reports that.
      std::error_code ec;
      fs::create_directories(target_.directory, ec);
      // Only a taken name leads to the next number, from stem.pdf through stem-2.pdf up to
      // stem-999.pdf; other errors end the search at once. Trying to place the file, and not
      // looking first, keeps two programs from choosing the same name.
      for (int n = 1;; ++n) {
        std::string name = target_.stem;
        if (n > 1) name += '-' + std::to_string(n);
        path = target_.directory / (name + ".pdf");
        auto error = placeFile(path, pdf, false);
        if (!error) break;
        if (error->code != EEXIST || n == 999) return error;
      }
    }
    written_ = path.string();
    return std::nullopt;
  }

  // Empty until a close has succeeded.
  std::string placeOnClose() const override { return written_; }

 private:
  PdfTarget target_;
  std::string bytes_;
  std::string written_;
  bool closed_ = false;
};

}  // namespace

PdfPageLayout pdfPageLayout(const PrintedReport& report) {
  PdfPageLayout l;
  l.landscape = report.wide || report.widest > normalColumns;
  l.width = l.landscape ? letterLong : letterShort;
  l.height = l.landscape ? letterShort : letterLong;
  l.columns = std::max(l.landscape ? wideColumns : normalColumns, report.widest);
  l.lines = std::max(pageLines, report.longestPage);
  const auto columns = static_cast<double>(l.columns), lines = static_cast<double>(l.lines);
  // The tighter direction sets the pitch. In portrait with 80 columns and 60 lines, 540 / 80 gives
  // 6.75 and 720 / 60 * 0.6 gives 7.2, so the pitch is 6.75, the leading 11.25, and the block
  // starts at left 36, top 58.5.
  l.pitch = std::min((l.width - 2 * margin) / columns,
                     (l.height - 2 * margin) / lines * cellWidthToHeight);
  l.leading = l.pitch / cellWidthToHeight;
  l.left = (l.width - columns * l.pitch) / 2;
  l.top = (l.height - lines * l.leading) / 2;
  return l;
}

std::optional<IoError> renderPdf(const PrintedReport& report, std::string_view title,
                                 std::string& pdf) {
  std::string fault;
  const PdfWriter* writer = pdfWriter(fault);
  if (writer == nullptr) return IoError{ENOENT, "PDF: " + fault};
  return writer->render(report, title, pdf);
}

std::unique_ptr<OutputChannel> makePdfChannel(PdfTarget target) {
  return std::make_unique<PdfChannel>(std::move(target));
}

std::optional<IoError> convertToPdf(std::string_view bytes, std::span<const KnownSetup> setups,
                                    const fs::path& path, std::string_view title) {
  std::string pdf;
  // Rendered completely before placeFile runs, so a failed conversion leaves an existing file
  // untouched.
  if (auto error = renderPdf(readPrinterBytes(bytes, setups), title, pdf)) return error;
  return placeFile(path, pdf, true);
}

}  // namespace gl::platform
