// The parts of the platform that need large libraries, built as shared
// modules and loaded only by a process that uses them: the record store and
// lock service on a PostgreSQL server (postgresql.so, libpq) and the PDF
// writer (pdf.so, cairo and fontconfig). A home on SQLite and a report not
// going to PDF start without them. The modules sit in gl's library
// directory (lib/gl/modules in the install, relative to the executables; the same
// place in the build tree), each with one entry function that answers its
// table of functions. The rest of the platform reaches them only through
// the declarations of pg_store.h, pg_locks.h and pdf_report.h.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/printer_text.h"
#include "platform/sqlite_store.h"

namespace gl::platform {

// postgresql.so, entry `gl_server_engine_1`.
struct ServerEngine {
  std::unique_ptr<RecordManager> (*recordManager)(Drives& drives, std::string connection,
                                                  StoreOptions options);
  std::string (*connectionStringFault)(std::string_view connection);
  std::unique_ptr<Locks> (*locks)(std::string connection, Clock& clock);
};

// pdf.so, entry `gl_pdf_writer_1`.
struct PdfWriter {
  std::optional<IoError> (*render)(const PrintedReport& report, std::string_view title,
                                   std::string& pdf);
};

// The module's table, loaded on the first call (later calls find it
// loaded); nullptr when it cannot be loaded, and `fault` says why.
const ServerEngine* serverEngine(std::string& fault);
const PdfWriter* pdfWriter(std::string& fault);

}  // namespace gl::platform

// The entry functions the modules define.
extern "C" {
[[gnu::visibility("default")]] const gl::platform::ServerEngine* gl_server_engine_1();
[[gnu::visibility("default")]] const gl::platform::PdfWriter* gl_pdf_writer_1();
}
