#include "platform/pdf_report.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "tests/support/harness.h"
#include "tests/support/pdf_text.h"

namespace gl::platform {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

PrintedReport sized(std::size_t widest, std::size_t lines, bool wide) {
  PrintedReport r;
  r.pages.push_back(PrintedPage(lines, std::string(widest, 'x')));
  r.widest = widest;
  r.longestPage = lines;
  r.wide = wide;
  return r;
}

TEST(PdfLayout, PortraitForEightyColumnsLandscapeForWideAndAlwaysOnThePage) {
  struct Case {
    std::size_t widest, lines;
    bool wide;
    bool landscape;
    std::size_t columns, rows;
  } cases[] = {
      {80, 60, false, false, 80, 60},     // an ordinary report
      {40, 10, false, false, 80, 60},     // a short one keeps the pitch of a full page
      {81, 60, false, true, 132, 60},     // a line past column 80
      {60, 60, true, true, 132, 60},      // the printer's wide mode
      {131, 60, true, true, 132, 60},     // the trial balance
      {350, 60, true, true, 350, 60},     // the widest special statement
      {80, 75, false, false, 80, 75},     // a page longer than 60 lines
      {200, 120, false, true, 200, 120},  // both
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.widest) + " x " + std::to_string(c.lines));
    const PdfPageLayout l = pdfPageLayout(sized(c.widest, c.lines, c.wide));
    EXPECT_EQ(l.landscape, c.landscape);
    EXPECT_EQ(l.width, c.landscape ? 792 : 612);
    EXPECT_EQ(l.height, c.landscape ? 612 : 792);
    EXPECT_EQ(l.columns, c.columns);
    EXPECT_EQ(l.lines, c.rows);
    // The whole block within half an inch of the edges, centred.
    const double right = l.left + static_cast<double>(l.columns) * l.pitch;
    const double bottom = l.top + static_cast<double>(l.lines) * l.leading;
    EXPECT_GE(l.left, 36 - 1e-9);
    EXPECT_LE(right, l.width - 36 + 1e-9);
    EXPECT_GE(l.top, 36 - 1e-9);
    EXPECT_LE(bottom, l.height - 36 + 1e-9);
    EXPECT_NEAR(l.left, l.width - right, 1e-9);
    EXPECT_NEAR(l.top, l.height - bottom, 1e-9);
    EXPECT_NEAR(l.pitch / l.leading, 0.6, 1e-9);
  }
  // Ten characters an inch would not fit 80 columns in half-inch margins;
  // the pitch is the most that fits.
  EXPECT_NEAR(pdfPageLayout(sized(80, 60, false)).pitch, 540.0 / 80, 1e-9);
}

// Every PC character from 128 up, box rules and the fraction among them,
// comes back from the PDF in its column, with the font embedded.
TEST(PdfReport, EveryPcCharacterInItsColumnWithTheFontEmbedded) {
  std::string bytes = "\x1b\x0f";  // the printer's wide setup: never printed
  std::string high;
  // 255 is the no-break space, a blank on paper.
  for (int c = 128; c < 255; ++c) high += static_cast<char>(c);
  bytes += "  " + high.substr(0, 64) + "\r\n\r\n";
  bytes += high.substr(64) + "   end\r\n";
  bytes += "\f\xda\xc4\xc4\xc2\xc4\xc4\xbf  1\xab  caf\x82\r\n\xc0\xc4\xc4\xc1\xc4\xc4\xd9\r\n";
  bytes += "\f" + std::string(131, '=') + "|\r\n";
  const std::vector<KnownSetup> setups = {{"\x1b\x0f", true}};
  const PrintedReport report = readPrinterBytes(bytes, setups);
  ASSERT_EQ(report.pages.size(), 3u);
  TempDir dir;
  const fs::path file = dir.path() / "all.pdf";
  ASSERT_EQ(convertToPdf(bytes, setups, file, "ACME test"), std::nullopt);

  const PdfPageLayout l = pdfPageLayout(report);
  const test::PdfFacts pdf = test::readPdf(file, l.pitch, l.left);
  ASSERT_EQ(pdf.error, "");
  EXPECT_EQ(pdf.pages, 3);
  EXPECT_EQ(pdf.width, 792);  // landscape: the wide setup came first
  EXPECT_EQ(pdf.height, 612);
  EXPECT_GE(pdf.fonts, 1);
  EXPECT_EQ(pdf.embeddedFonts, pdf.fonts);
  EXPECT_EQ(test::comparePages(pdf.text, test::reportPages(bytes, "\x1b\x0f")), "");
  EXPECT_NE(pdf.text[1][0].find("┌──┬──┐  1½  café"), std::string::npos) << pdf.text[1][0];
  EXPECT_EQ(pdf.text[0][0].find('\x1b'), std::string::npos);
}

TEST(PdfReport, AReportWithoutTextIsOneBlankPage) {
  TempDir dir;
  const fs::path file = dir.path() / "empty.pdf";
  ASSERT_EQ(convertToPdf("\x1b@", {}, file, "empty"), std::nullopt);
  const test::PdfFacts pdf = test::readPdf(file, 6.75, 36);
  ASSERT_EQ(pdf.error, "");
  EXPECT_EQ(pdf.pages, 1);
  EXPECT_EQ(pdf.width, 612);
}

TEST(PdfChannel, APrinterMakesANewFileForEachReportAndSaysWhere) {
  TempDir dir;
  std::vector<fs::path> written;
  auto open = [&] {
    PdfTarget target;
    target.directory = dir.path() / "pdf";  // made when missing
    target.stem = "ACME-trial-balance-1991-03-15-103000";
    return makePdfChannel(std::move(target));
  };
  for (int i = 0; i < 3; ++i) {
    auto channel = open();
    ASSERT_EQ(channel->write("report " + std::to_string(i) + "\r\n"), std::nullopt);
    // Nothing until the report is closed.
    std::error_code ec;
    EXPECT_EQ(
        std::distance(fs::directory_iterator(dir.path() / "pdf", ec), fs::directory_iterator{}), i);
    EXPECT_EQ(channel->placeOnClose(), "");
    ASSERT_EQ(channel->close(), std::nullopt);
    written.push_back(channel->placeOnClose());
  }
  const fs::path base = dir.path() / "pdf";
  EXPECT_EQ(written, (std::vector<fs::path>{base / "ACME-trial-balance-1991-03-15-103000.pdf",
                                            base / "ACME-trial-balance-1991-03-15-103000-2.pdf",
                                            base / "ACME-trial-balance-1991-03-15-103000-3.pdf"}));
  for (int i = 0; i < 3; ++i) {
    const auto pdf = test::readPdf(written[static_cast<std::size_t>(i)], 6.75, 36);
    ASSERT_FALSE(pdf.text.empty());
    EXPECT_EQ(pdf.text[0].back(), "report " + std::to_string(i));  // none replaced another
  }
  // Nothing but the three files: no temporary file stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(base), fs::directory_iterator{}), 3);
}

TEST(PdfChannel, AFailureIsReportedAndLeavesNothingBehind) {
  TempDir dir;
  // A directory where the file should go: the finished PDF cannot be put
  // in its place.
  const fs::path file = dir.path() / "REPORT.pdf";
  fs::create_directory(file);
  PdfTarget target;
  target.path = file;
  auto channel = makePdfChannel(target);
  ASSERT_EQ(channel->write("new\r\n"), std::nullopt);
  const auto error = channel->close();
  ASSERT_NE(error, std::nullopt);
  EXPECT_NE(error->what.find("REPORT.pdf"), std::string::npos) << error->what;
  EXPECT_EQ(channel->placeOnClose(), "");  // nothing was written anywhere
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
}

}  // namespace
}  // namespace gl::platform
