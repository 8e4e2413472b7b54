// The PDF writer's module (pdf.so, platform/modules.h): a report's pages
// drawn with cairo in the font fontconfig finds, so that only a process
// that writes a PDF loads cairo and fontconfig.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/cp437.h"
#include "platform/modules.h"
#include "platform/pdf_report.h"

namespace gl::platform {

namespace {

// The font's size is a hair below the leading: text extraction counts the
// lines between two rows by their distance over the font size.
constexpr double leadingOverFontSize = 1.004;

// Turns a C library's free function into a deleter type without state. unique_ptr does not call it
// for a null pointer, so the handles below may be empty.
template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Pattern = std::unique_ptr<FcPattern, Freer<FcPattern, FcPatternDestroy>>;
using CharSet = std::unique_ptr<FcCharSet, Freer<FcCharSet, FcCharSetDestroy>>;
using FontFace =
    std::unique_ptr<cairo_font_face_t, Freer<cairo_font_face_t, cairo_font_face_destroy>>;
using Surface = std::unique_ptr<cairo_surface_t, Freer<cairo_surface_t, cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Freer<cairo_t, cairo_destroy>>;

// Holds its own references to the face and the character set, so both outlive the fontconfig match
// they were taken from.
struct PdfFont {
  FontFace face;
  CharSet charset;
  std::string name;
};

// Fills `font` step by step, so after an error it may be partly set and must not be used for
// drawing.
std::optional<IoError> loadFont(PdfFont& font) {
  const std::string family(pdfFontFamily);
  Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())));
  if (!pattern) return IoError{ENOMEM, "fontconfig"};
  FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
  int spacing = 0;
  // FcFontMatch answers the nearest font even when the family is not installed, so the spacing is
  // checked on the match itself. A match that states no spacing is refused too, since the column
  // layout relies on equal widths.
  if (!match || FcPatternGetInteger(match.get(), FC_SPACING, 0, &spacing) != FcResultMatch ||
      spacing != FC_MONO) {
    return IoError{ENOENT, "no monospaced font for PDF output (install fonts-dejavu-core)"};
  }
  // The name and the character set read here still belong to `match`, which is freed on return;
  // the name is therefore copied and the set gets a reference of its own.
  FcChar8* name = nullptr;
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &name) == FcResultMatch)
    font.name = reinterpret_cast<const char*>(name);
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &charset) != FcResultMatch)
    return IoError{ENOENT, "the font " + font.name + " tells no characters"};
  font.charset.reset(FcCharSetCopy(charset));
  font.face.reset(cairo_ft_font_face_create_for_pattern(match.get()));
  if (cairo_font_face_status(font.face.get()) != CAIRO_STATUS_SUCCESS)
    return IoError{EIO, "cannot load the font " + font.name};
  return std::nullopt;
}

// Marks the characters in use first, so each is looked up once however long the report is, and a
// glyph the font lacks matters only if the report needs it. Codes up to 0x20 are not looked up.
std::optional<IoError> checkCoverage(const PdfFont& font, const PrintedReport& report) {
  std::array<bool, 256> used{};
  for (const auto& page : report.pages)
    for (const auto& line : page)
      for (char c : line) used[static_cast<unsigned char>(c)] = true;
  for (int code = 0x21; code < 256; ++code) {
    if (!used[static_cast<std::size_t>(code)]) continue;
    const char32_t ch = cp437Char(static_cast<std::uint8_t>(code));
    if (!FcCharSetHasChar(font.charset.get(), ch)) {
      char text[96];
      std::snprintf(text, sizeof text, "the font %s has no glyph for U+%04X (PC character %d)",
                    font.name.c_str(), static_cast<unsigned>(ch), code);
      return IoError{EILSEQ, text};
    }
  }
  return std::nullopt;
}

// Called by cairo with each piece of the finished file; `closure` is the string passed when the
// surface was created.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The glyph of each PC character in the scaled font; its UTF-8 text.
struct GlyphTable {
  // Stays 0, the font's missing-glyph entry, where a character does not map to exactly one glyph.
  std::array<unsigned long, 256> index{};
  std::array<std::string, 256> text;
};

// Looks up each character once per report, so that drawing a line only reads the table.
GlyphTable glyphTable(cairo_scaled_font_t* font) {
  GlyphTable table;
  for (int code = 0x21; code < 256; ++code) {
    std::string utf8;
    appendUtf8(utf8, cp437Char(static_cast<std::uint8_t>(code)));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    // With `glyphs` null on entry cairo allocates the array itself, so it is freed on each turn,
    // also when the lookup fails.
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         &glyphs, &count, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS &&
        count == 1) {
      table.index[static_cast<std::size_t>(code)] = glyphs[0].index;
    }
    cairo_glyph_free(glyphs);
    table.text[static_cast<std::size_t>(code)] = std::move(utf8);
  }
  return table;
}

// One line, each character at its column (blanks are not drawn), with its
// text beside the glyphs so that the PDF's text can be read back.
void drawLine(cairo_t* cr, const GlyphTable& table, std::string_view line, double left,
              double baseline, double pitch) {
  std::string utf8;
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  for (std::size_t column = 0; column < line.size(); ++column) {
    const auto code = static_cast<unsigned char>(line[column]);
    if (code == ' ') continue;
    const std::string& text = table.text[code];
    utf8 += text;
    // Placed by column number and not by the font's own advance, so rounding cannot build up along
    // a line: with left 36 and pitch 6.75, column 10 starts at 103.5.
    glyphs.push_back({table.index[code], left + static_cast<double>(column) * pitch, baseline});
    // Ties one glyph to its bytes of UTF-8. The byte counts must add up to the length of `utf8`,
    // or cairo rejects the call and the context stays in error.
    clusters.push_back({static_cast<int>(text.size()), 1});
  }
  if (glyphs.empty()) return;
  cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                         static_cast<int>(glyphs.size()), clusters.data(),
                         static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
}

// The font and its coverage are checked before `pdf` is cleared, so those two failures leave the
// caller's string as it was. A later failure can leave part of a file in it.
std::optional<IoError> render(const PrintedReport& report, std::string_view title,
                              std::string& pdf) {
  PdfFont font;
  if (auto error = loadFont(font)) return error;
  if (auto error = checkCoverage(font, report)) return error;
  const PdfPageLayout l = pdfPageLayout(report);
  pdf.clear();
  // The surface keeps the address of `pdf` and appends to it while drawing and finishing, so
  // nothing else may change the string until then.
  Surface surface(cairo_pdf_surface_create_for_stream(appendTo, &pdf, l.width, l.height));
  const std::string titleText(title);
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, titleText.c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "gl");
  {
    // The inner block ends the context, and with it the drawing, before the surface is finished.
    Context cr(cairo_create(surface.get()));
    cairo_set_font_face(cr.get(), font.face.get());
    // Measured at size 100 to get the width of a digit per unit of font size.
    cairo_set_font_size(cr.get(), 100);
    cairo_text_extents_t zero{};
    cairo_text_extents(cr.get(), "0", &zero);
    const double advance = zero.x_advance > 0 ? zero.x_advance / 100 : l.pitch / l.leading;
    // The larger size that still fits both ways. For pitch 6.75, leading 11.25 and an advance of
    // 0.6, the width allows 11.25 and the height 11.25 / 1.004, about 11.21, so the height
    // decides.
    const double size = std::min(l.pitch / advance, l.leading / leadingOverFontSize);
    cairo_set_font_size(cr.get(), size);
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    const GlyphTable table = glyphTable(cairo_get_scaled_font(cr.get()));
    // The baseline sits where a line's glyphs fill its height from the top.
    cairo_font_extents_t extents{};
    cairo_font_extents(cr.get(), &extents);
    const double rise =
        extents.height > 0 ? l.leading * extents.ascent / extents.height : l.leading * 0.8;
    // One page without lines stands in for a report without pages, so the loop still emits a
    // sheet.
    const std::vector<PrintedPage> blank(1);
    for (const auto& page : report.pages.empty() ? blank : report.pages) {
      for (std::size_t row = 0; row < page.size(); ++row)
        drawLine(cr.get(), table, page[row], l.left,
                 l.top + static_cast<double>(row) * l.leading + rise, l.pitch);
      // Ends the sheet even when nothing was drawn on it, which keeps blank pages in the report's
      // page count.
      cairo_show_page(cr.get());
    }
    // A cairo context keeps its first error and ignores later drawing, so this one check covers
    // all the pages.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
      return IoError{EIO, std::string("PDF: ") + cairo_status_to_string(cairo_status(cr.get()))};
  }
  // Finishing writes the rest of the file through appendTo; `pdf` is complete only after this, and
  // the status is read afterwards to catch errors from it.
  cairo_surface_finish(surface.get());
  if (const auto status = cairo_surface_status(surface.get()); status != CAIRO_STATUS_SUCCESS)
    return IoError{EIO, std::string("PDF: ") + cairo_status_to_string(status)};
  return std::nullopt;
}

}  // namespace

}  // namespace gl::platform

// The name must match the one pdfWriter looks up in the loaded module. The table is static, so the
// pointer stays good while the module is loaded.
const gl::platform::PdfWriter* gl_pdf_writer_1() {
  static constexpr gl::platform::PdfWriter writer{gl::platform::render};
  return &writer;
}
