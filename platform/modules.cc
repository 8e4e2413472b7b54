#include "platform/modules.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace gl::platform {

namespace {

namespace fs = std::filesystem;

// The module's file: in gl's library directory, found from the running
// executable as gl (bin/) or as a program (libexec/gl/) finds it; in the
// build tree both lead to the same directory beside bin/.
fs::path modulePath(std::string_view name) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  const std::string file = std::string(name) + ".so";
  if (ec) return file;
  for (const char* relative : {GL_MODULES_FROM_BIN, GL_MODULES_FROM_PROGRAMS}) {
    const fs::path path = (self.parent_path() / relative / file).lexically_normal();
    if (fs::exists(path, ec)) return path;
  }
  return (self.parent_path() / GL_MODULES_FROM_BIN / file).lexically_normal();
}

// Loads the module and looks up its entry. The module stays loaded for the
// rest of the process: what it made (a record manager, a lock service) may
// live until the end.
void* moduleEntry(std::string_view name, const char* entry, std::string& fault) {
  const fs::path path = modulePath(name);
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* why = ::dlerror();  // names the file
    fault = why ? why : "cannot load " + path.string();
    return nullptr;
  }
  void* symbol = ::dlsym(module, entry);
  if (symbol == nullptr) fault = path.string() + " is not a module of this gl (no " + entry + ')';
  return symbol;
}

template <typename Table>
const Table* loadTable(std::string_view name, const char* entry, std::string& fault) {
  void* symbol = moduleEntry(name, entry, fault);
  if (symbol == nullptr) return nullptr;
  const auto function = reinterpret_cast<const Table* (*)()>(symbol);
  return function();
}

}  // namespace

const ServerEngine* serverEngine(std::string& fault) {
  return loadTable<ServerEngine>("postgresql", "gl_server_engine_1", fault);
}

const PdfWriter* pdfWriter(std::string& fault) {
  return loadTable<PdfWriter>("pdf", "gl_pdf_writer_1", fault);
}

}  // namespace gl::platform
