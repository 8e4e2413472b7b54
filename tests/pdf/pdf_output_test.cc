// Reports as PDF files end to end: a 132-column trial balance through a
// printer whose output is a PDF directory, an 80-column posting preparation
// through --dest pdf, and gl pdf over a disk report written earlier. Each
// PDF is read back with poppler's tools: the text of every page is the
// report's lines, in their columns; the page count and orientation are the
// report's; the font is embedded. A page of each is kept as a PNG in the
// build tree (test-artefacts/) for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/clock.h"
#include "platform/config.h"
#include "platform/pdf_report.h"
#include "tests/support/books.h"
#include "tests/support/pdf_text.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view wideSetup = "\x1b\x0f";  // escape, shift-in: condensed

// Today as the PDF printer's file names give it, from the host's clock.
std::string today() {
  const platform::LocalTime t = platform::makeHostClock(std::nullopt)->now();
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
  return text;
}

std::vector<fs::path> filesIn(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Reads a PDF made from the printer bytes of `report` and checks it against
// them: the pages, their text and orientation, the fonts.
void expectPdfOf(const fs::path& pdf, const std::string& report, bool landscape,
                 const std::string& image) {
  const auto setups = std::vector<platform::KnownSetup>{{std::string(wideSetup), true}};
  const auto layout = platform::pdfPageLayout(platform::readPrinterBytes(report, setups));
  const PdfFacts facts = readPdf(pdf, layout.pitch, layout.left);
  ASSERT_EQ(facts.error, "");
  const auto want = reportPages(report, wideSetup);
  ASSERT_GE(want.size(), 1u);
  EXPECT_EQ(facts.pages, static_cast<int>(want.size()));
  EXPECT_EQ(facts.width, landscape ? 792 : 612);
  EXPECT_EQ(facts.height, landscape ? 612 : 792);
  EXPECT_GE(facts.fonts, 1);
  EXPECT_EQ(facts.embeddedFonts, facts.fonts);
  EXPECT_EQ(comparePages(facts.text, want), "");
  const fs::path png = keepPageImage(pdf, 1, image);
  ASSERT_FALSE(png.empty());
  EXPECT_GT(fs::file_size(png), 1000u);
}

class PdfOutput : public ::testing::Test {
 protected:
  // Printer 1 makes PDF files in <home>/pdf and has the condensed setup for
  // wide reports; the company's name has PC characters beyond ASCII.
  void SetUp() override {
    std::string error;
    auto config = platform::loadConfig(books_.home(), error);
    ASSERT_TRUE(config) << error;
    config->printers[0].setupWide = std::string(wideSetup);
    config->printers[2].setupWide = std::string(wideSetup);  // disk files use printer 3's
    config->printers[0].output = {platform::PrinterOutput::Kind::pdf, "pdf"};
    ASSERT_TRUE(platform::saveConfig(*config, error)) << error;
  }

  void name(const std::string& text) {
    const RunResult r = books_.gl({"company", "set", "ACME", "--name", text});
    ASSERT_EQ(r.status, 0) << r.err;
  }

  // The fixtures of a program's tests; the posting preparation's hold the
  // wrong dates and accounts it reports, so they go in unchecked.
  void load(const std::string& program, const std::string& file, const std::string& fixture) {
    books_.importCsv(file, sourceFile("tests/" + program + "/fixtures/" + fixture),
                     Load{.unchecked = program == "posting-prep"});
  }

  // The posting preparation's company, chart and journal with five errors.
  void loadPostingPrepBooks() {
    for (const auto& [file, fixture] :
         std::vector<std::pair<std::string, std::string>>{{"JOURNAME", "journame.csv"},
                                                          {"NAMEGL", "namegl.csv"},
                                                          {"CHART", "chart.csv"},
                                                          {"JOURTRAN", "jourtran_errors.csv"}})
      load("posting-prep", file, fixture);
  }

  Books books_;
};

TEST_F(PdfOutput, WideTrialBalanceThroughAPdfPrinterInLandscape) {
  load("trial-balance", "NAMEGL", "NAMEGL.csv");
  load("trial-balance", "CHART", "long/CHART.csv");
  name("Café Élan ½ Properties");
  const std::string options = "December 31, 2026<Enter>N<Enter>N<Enter>N<Enter>N<Enter>";
  RunResult r = books_.run("trial-balance", options + "D<Enter>TB<Enter>", "12/31/26");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string report = books_.report("TB");
  ASSERT_NE(report.find("Caf\x82 \x90lan \xab Properties"), std::string::npos);

  const std::string before = today();
  r = books_.run("trial-balance", options + "<F10>", "12/31/26");
  const std::string after = today();
  ASSERT_EQ(r.status, 0) << r.err;
  const auto made = filesIn(books_.home() / "pdf");
  ASSERT_EQ(made.size(), 1u);
  const std::string name = made[0].filename().string();
  EXPECT_TRUE(name == "ACME-trial-balance-" + before + "-103000.pdf" ||
              name == "ACME-trial-balance-" + after + "-103000.pdf")
      << name;
  EXPECT_EQ(r.err, "gl run: trial-balance: Report to printer 1: " + made[0].string() + "\n");
  // The long chart fills three pages.
  ASSERT_EQ(reportPages(report).size(), 3u);
  expectPdfOf(made[0], report, true, "trial-balance-page1");

  // Another report never replaces the first.
  r = books_.run("trial-balance", options + "<F10>", "12/31/26");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(filesIn(books_.home() / "pdf").size(), 2u);
}

TEST_F(PdfOutput, PostingPreparationToAPdfFileInPortrait) {
  loadPostingPrepBooks();
  // Lines in an unknown journal, each an error: enough for a second page.
  std::string csv = "journal,seq,date,reference,description,account,sub,amount\n";
  for (int i = 1; i <= 70; ++i)
    csv += "XX," + std::to_string(100 + i) + ",860410,REF,Filler,1010,0000,0\n";
  books_.importText("JOURTRAN", csv);
  name("Müller & Söhne ½ Ñ");
  RunResult r = books_.run("posting-prep", "", "05/15/86", {"--dest", "disk", "--file", "PREP"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string report = books_.report("PREP");
  ASSERT_GE(reportPages(report).size(), 2u);
  books_.gl({"company", "set", "ACME", "--status", "1"});  // as before the first run

  r = books_.run("posting-prep", "", "05/15/86", {"--dest", "pdf", "--file", "prep"});
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path pdf = books_.companyDirectory() / "PREP.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(r.err, "gl run: posting-prep: Report to PDF file: " + pdf.string() + "\n");
  expectPdfOf(pdf, report, false, "posting-prep-page1");

  // The same name again replaces the file.
  const auto size = fs::file_size(pdf);
  r = books_.run("posting-prep", "", "05/15/86", {"--dest", "pdf", "--file", "PREP"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fs::file_size(pdf), size);
  for (const auto& f : filesIn(books_.companyDirectory()))  // nothing left aside
    EXPECT_NE(f.filename().string().front(), '.') << f;

  r = books_.run("posting-prep", "", "05/15/86", {"--dest", "pdf"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--dest pdf needs --file NAME"), std::string::npos) << r.err;
}

// From the menu: P and a name, and the menu names the file when it is back.
TEST_F(PdfOutput, TheMenuPrintsToAPdfFileAndSaysWhere) {
  loadPostingPrepBooks();
  const fs::path screen = books_.scratch() / "screen.txt";
  const RunResult r = runProcess(binary("gl"), {"--home", books_.home().string()},
                                 {{"GL_TIME", "10:20:30"},
                                  {"GL_TYPE", "2<Enter>P<Enter>APRIL<Enter>"},
                                  {"GL_SCREEN", screen.string()}});
  EXPECT_EQ(r.status, 3) << r.err;  // the menu is back and the keys are used up
  const fs::path pdf = books_.companyDirectory() / "APRIL.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_NE(readFile(screen).find("Report to PDF file: "), std::string::npos) << readFile(screen);
  EXPECT_NE(readFile(screen).find("APRIL.pdf"), std::string::npos) << readFile(screen);
  const auto portrait = platform::pdfPageLayout({});  // an 80-column report's
  const PdfFacts facts = readPdf(pdf, portrait.pitch, portrait.left);
  ASSERT_EQ(facts.error, "");
  EXPECT_EQ(facts.pages, 1);
  ASSERT_FALSE(facts.text.empty());
  EXPECT_NE(facts.text[0][0].find("Journal Posting Preparation"), std::string::npos);
}

// The shared libraries gl and the program loaded in a run, as the dynamic
// loader tells them (LD_DEBUG=libs, one file a process).
std::string librariesLoaded(Books& books, const std::string& destination) {
  const fs::path dir = books.scratch() / "ld";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string keys = "December 31, 2026<Enter>N<Enter>N<Enter>N<Enter>N<Enter>";
  const RunResult r = books.run(
      "trial-balance",
      ProgramRun{.keys = keys + destination,
                 .date = "12/31/26",
                 .env = {{"LD_DEBUG", "libs"}, {"LD_DEBUG_OUTPUT", (dir / "ld").string()}}});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string loaded;
  for (const auto& file : filesIn(dir)) loaded += readFile(file);
  EXPECT_EQ(filesIn(dir).size(), 2u);  // gl and the program
  return loaded;
}

// The PDF writer and the PostgreSQL engine are loaded only when used: a
// report to a disk file on a SQLite home loads neither cairo nor libpq; a
// PDF (printer 1 here) loads cairo, still without libpq.
TEST_F(PdfOutput, CairoIsLoadedOnlyForAPdfAndLibpqNeverOnASqliteHome) {
  load("trial-balance", "NAMEGL", "NAMEGL.csv");
  load("trial-balance", "CHART", "long/CHART.csv");
  const std::string disk = librariesLoaded(books_, "D<Enter>TB<Enter>");
  EXPECT_NE(disk.find("libsqlite3"), std::string::npos);  // the loader's word is there
  EXPECT_EQ(disk.find("libcairo"), std::string::npos);
  EXPECT_EQ(disk.find("libpq"), std::string::npos);
  EXPECT_EQ(disk.find("libfontconfig"), std::string::npos);
  EXPECT_FALSE(books_.report("TB").empty());
  const std::string pdf = librariesLoaded(books_, "<F10>");
  EXPECT_EQ(filesIn(books_.home() / "pdf").size(), 1u);
  EXPECT_NE(pdf.find("libcairo"), std::string::npos);
  EXPECT_EQ(pdf.find("libpq"), std::string::npos);
}

TEST_F(PdfOutput, GlPdfConvertsADiskReportWrittenEarlier) {
  load("trial-balance", "NAMEGL", "NAMEGL.csv");
  load("trial-balance", "CHART", "long/CHART.csv");
  const RunResult run = books_.run(
      "trial-balance", "December 31, 2026<Enter>N<Enter>N<Enter>N<Enter>N<Enter>D<Enter>TB<Enter>",
      "12/31/26");
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path out = books_.companyDirectory() / "TB.OUT";
  const std::string report = books_.report("TB");

  RunResult r = books_.gl({"pdf", out.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path beside = books_.companyDirectory() / "TB.pdf";
  EXPECT_EQ(r.out, beside.string() + "\n");
  expectPdfOf(beside, report, true, "gl-pdf-page1");

  const fs::path named = books_.scratch() / "april.pdf";
  r = books_.gl({"pdf", out.string(), "-o", named.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  expectPdfOf(named, report, true, "gl-pdf-named-page1");

  struct Refusal {
    std::vector<std::string> args;
    std::string message;
  } refusals[] = {
      {{"pdf", (books_.scratch() / "none.OUT").string()}, "cannot read"},
      {{"pdf", out.string(), "-o", out.string()}, "would replace the report"},
      {{"pdf"}, "usage: gl pdf FILE.OUT"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.message);
    r = books_.gl(c.args);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_EQ(readFile(out), report);  // the report itself is never touched
}

}  // namespace
}  // namespace gl::test
