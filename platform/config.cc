/*
 * Turns the text of gl.conf into a Config and back, and answers questions about the result.
 * loadConfig starts from defaultConfig and feeds the file line by line to a Parser, which changes
 * that Config in place and remembers the current section between lines; the first line that yields
 * a message ends the load. saveConfig writes the same syntax, so escape and unescape, or kindName
 * and the kinds printerSetting accepts, must change together. hostDriveMap, companyDriveTable and
 * missingDriveDirectory work on the finished Config, turning letters into directories and bringing
 * tables to full length.
 */
#include "platform/config.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/pg_store.h"

namespace gl::platform {
namespace {

constexpr const char* fileName = "gl.conf";

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The carriage return goes too, so that files with CRLF line ends read the same: loadConfig
  // opens the file in binary mode and getline leaves it on the line.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool isLetter(char c) {
  return c >= 'A' && c <= 'Z';
}
char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Takes "d", "D", "d:" or "D:" and gives 'D'. The colon is dropped from a two-character value
// before the length test, so "CC" still has length 2 and is refused, as is an empty value.
std::optional<char> driveLetter(std::string_view value) {
  if (value.size() == 2 && value[1] == ':') value.remove_suffix(1);
  if (value.size() != 1 || !isLetter(upper(value[0]))) return std::nullopt;
  return upper(value[0]);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Setup bytes: "\xHH" and "\\" escapes, every other character as it stands.
std::optional<std::string> unescape(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\') {
      out += value[i];
    } else if (i + 1 < value.size() && value[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (i + 3 < value.size() && (value[i + 1] == 'x' || value[i + 1] == 'X') &&
               hexDigit(value[i + 2]) >= 0 && hexDigit(value[i + 3]) >= 0) {
      // Two digits make one byte: "\x1B" gives 1 x 16 + 11 = 27. The index moves on by 3 and the
      // loop's own step passes the last digit. An escape cut short, such as "\x1", fails the
      // bounds test above and ends in the refusal below.
      out += static_cast<char>(hexDigit(value[i + 2]) * 16 + hexDigit(value[i + 3]));
      i += 3;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// Inverse of unescape. A blank becomes \x20, because trim would otherwise take it off the ends of
// the value when the line is read back. Control bytes are escaped as well, so a line feed in a
// setup sequence cannot break the line.
std::string escape(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : bytes) {
    // The unsigned copy keeps c >> 4 within 0 to 15 for bytes from 0x80 up; a signed char would
    // give a negative index there. Byte 0x1B picks digits 1 and 11, written "1B".
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\') {
      out += "\\\\";
    } else if (c > 0x20 && c < 0x7F) {
      out += ch;
    } else {
      out += "\\x";
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

const char* kindName(PrinterOutput::Kind kind) {
  switch (kind) {
    case PrinterOutput::Kind::spool:
      return "spool";
    case PrinterOutput::Kind::device:
      return "device";
    case PrinterOutput::Kind::command:
      return "command";
    case PrinterOutput::Kind::file:
      return "file";
    case PrinterOutput::Kind::pdf:
      return "pdf";
  }
  return "spool";
}

// "kind target" of an output line.
std::pair<std::string_view, std::string_view> splitOutput(std::string_view value) {
  // Splits at the first blank, so the target may hold blanks itself: "command lpr -P x" gives
  // "command" and "lpr -P x". Without a blank the target is empty, which both callers refuse.
  const auto blank = value.find_first_of(" \t");
  if (blank == std::string_view::npos) return {value, {}};
  return {value.substr(0, blank), trim(value.substr(blank))};
}

// Carries the state from one line to the next: the section, and the company or index its header
// named. It writes straight into the caller's Config, which must outlive it. After a message that
// Config may be partly changed, so loadConfig does not return it.
class Parser {
 public:
  explicit Parser(Config& config) : config_(config) {}

  // Empty on success, else the message for this line.
  std::string line(std::string_view text) {
    text = trim(text);
    if (text.empty() || text.front() == '#' || text.front() == ';') return {};
    if (text.front() == '[') return section(text);
    // The first '=' divides the line, so a value may contain more of them, as the connection
    // string in "engine = postgresql:host=db dbname=gl" does.
    const auto eq = text.find('=');
    if (eq == std::string_view::npos) return "expected \"name = value\" or a [section]";
    const std::string_view key = trim(text.substr(0, eq)), value = trim(text.substr(eq + 1));
    switch (kind_) {
      case Section::none:
        return "setting outside a section";
      case Section::drives:
        return drivesSetting(key, value);
      case Section::company:
        return companySetting(key, value);
      case Section::printer:
        return printerSetting(key, value);
      case Section::port:
        return portSetting(key, value);
      case Section::store:
        return storeSetting(key, value);
    }
    return {};
  }

 private:
  enum class Section { none, drives, company, printer, port, store };

  std::string section(std::string_view text) {
    if (text.back() != ']') return "a section header ends with \"]\"";
    // A lone "[" was refused just above, since its last character is not "]". The size is
    // therefore at least 2 here and the subtraction cannot wrap.
    const std::string_view inner = trim(text.substr(1, text.size() - 2));
    const auto blank = inner.find(' ');
    const std::string_view name = inner.substr(0, blank);
    const std::string_view arg =
        blank == std::string_view::npos ? std::string_view{} : trim(inner.substr(blank));
    if (name == "drives" && arg.empty()) {
      kind_ = Section::drives;
    } else if (name == "company") {
      if (!isSafeCompanyCode(arg)) return "a company code is 1-6 of A-Z a-z 0-9 - _";
      kind_ = Section::company;
      company_ = std::string(arg);
    } else if (name == "printer" && (arg == "1" || arg == "2" || arg == "3")) {
      kind_ = Section::printer;
      // '1' to '3' become 0 to 2. The comparison above guarantees the range, so printerSetting
      // uses the index unchecked.
      index_ = static_cast<std::size_t>(arg[0] - '1');
    } else if (name == "port" && (arg == "COM1" || arg == "COM2")) {
      kind_ = Section::port;
      index_ = static_cast<std::size_t>(arg[3] - '1');
    } else if (name == "store" && arg.empty()) {
      kind_ = Section::store;
    } else {
      return "unknown section [" + std::string(inner) + "]";
    }
    return {};
  }

  std::string storeSetting(std::string_view key, std::string_view value) {
    if (key != "engine") return "unknown store setting \"" + std::string(key) + "\"";
    std::string fault = storeEngineFault(value);
    // SQLite is kept as the empty string, which saveConfig tests to leave the [store] section out.
    if (fault.empty()) config_.store = value == sqliteEngine ? std::string() : std::string(value);
    return fault;
  }

  std::string drivesSetting(std::string_view key, std::string_view value) {
    if (key == "default" || key == "shared") {
      const auto letter = driveLetter(value);
      if (!letter) return "a drive is one letter A-Z";
      (key == "default" ? config_.defaultDrive : config_.sharedDrive) = *letter;
      return {};
    }
    const auto letter = driveLetter(key);
    if (!letter) return "unknown drive setting \"" + std::string(key) + "\"";
    if (value.empty()) return "drive " + std::string(1, *letter) + " needs a directory";
    config_.drives[*letter] = std::filesystem::path(std::string(value));
    return {};
  }

  std::string companySetting(std::string_view key, std::string_view value) {
    if (key != "drives") return "unknown company setting \"" + std::string(key) + "\"";
    if (value.empty() || value.size() > driveTableLength) return "a drive table is 1 to 30 letters";
    std::string table;
    for (char c : value) {
      if (!isLetter(upper(c))) return "a drive table holds only letters A-Z";
      table += upper(c);
    }
    // Stored at the length given, because the default drive may be set further down the file;
    // loadConfig fills short tables after the last line. A repeated setting for the same company
    // replaces the earlier one.
    config_.companyDrives[company_] = table;
    return {};
  }

  std::string printerSetting(std::string_view key, std::string_view value) {
    PrinterConfig& p = config_.printers[index_];
    if (key == "type") {
      if (value.size() != 1 || value[0] < '0' || value[0] > '9') return "a printer type is 0-9";
      p.type = value[0] - '0';
    } else if (key == "setup-normal" || key == "setup-wide") {
      auto bytes = unescape(value);
      if (!bytes) return "bad escape (use \\xHH or \\\\)";
      // The limit counts bytes after unescaping: "\x1B@" takes five characters in the file but
      // counts as 2.
      if (bytes->size() > maxSetupBytes) return "a setup sequence holds at most 19 bytes";
      (key == "setup-normal" ? p.setupNormal : p.setupWide) = *bytes;
    } else if (key == "output") {
      auto [kind, target] = splitOutput(value);
      if (kind == "spool")
        p.output.kind = PrinterOutput::Kind::spool;
      else if (kind == "device")
        p.output.kind = PrinterOutput::Kind::device;
      else if (kind == "command")
        p.output.kind = PrinterOutput::Kind::command;
      else if (kind == "file")
        p.output.kind = PrinterOutput::Kind::file;
      else if (kind == "pdf")
        p.output.kind = PrinterOutput::Kind::pdf;
      else
        return "printer output is spool, device, command, file or pdf, then its target";
      if (target.empty()) return "printer output needs a target";
      p.output.target = std::string(target);
    } else {
      return "unknown printer setting \"" + std::string(key) + "\"";
    }
    return {};
  }

  std::string portSetting(std::string_view key, std::string_view value) {
    if (key != "output") return "unknown port setting \"" + std::string(key) + "\"";
    auto [kind, target] = splitOutput(value);
    PortConfig& port = config_.ports[index_];
    if (kind == "device")
      port.kind = PortConfig::Kind::device;
    else if (kind == "file")
      port.kind = PortConfig::Kind::file;
    else
      return "port output is device or file, then its path";
    if (target.empty()) return "port output needs a path";
    port.target = std::string(target);
    return {};
  }

  Config& config_;
  Section kind_ = Section::none;
  std::string company_;
  std::size_t index_ = 0;
};

}  // namespace

Config defaultConfig(const std::filesystem::path& home) {
  Config c;
  c.home = home;
  // "." stands for the home: hostDriveMap resolves it against the home, and saveConfig leaves such
  // letters out because loading starts from these defaults again.
  for (char letter = 'A'; letter <= 'Z'; ++letter) c.drives[letter] = ".";
  for (std::size_t i = 0; i < c.printers.size(); ++i)
    c.printers[i].output = {PrinterOutput::Kind::spool,
                            "spool/printer" + std::to_string(i + 1) + ".txt"};
  for (std::size_t i = 0; i < c.ports.size(); ++i)
    c.ports[i] = {PortConfig::Kind::file, "spool/com" + std::to_string(i + 1) + ".txt"};
  return c;
}

std::optional<Config> loadConfig(const std::filesystem::path& home, std::string& error) {
  Config config = defaultConfig(home);
  const auto path = home / fileName;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // A missing file is normal and gives the defaults. One that exists but cannot be opened is an
    // error, so that its settings are not silently replaced by defaults.
    if (errno == ENOENT || !std::filesystem::exists(path)) return config;
    error = path.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  Parser parser(config);
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    const std::string message = parser.line(text);
    if (!message.empty()) {
      error = path.string() + " line " + std::to_string(number) + ": " + message;
      return std::nullopt;
    }
  }
  // getline stops both at the end of the file and on a failed read. bad() tells the second apart,
  // so a half-read file is not taken as complete.
  if (in.bad()) {
    error = path.string() + ": read error";
    return std::nullopt;
  }
  // The default drive is final by now, wherever it stood in the file. With default D, the table
  // "CDE" gains 27 more D's.
  for (auto& [code, table] : config.companyDrives)
    table.resize(driveTableLength, config.defaultDrive);
  return config;
}

bool saveConfig(const Config& config, std::string& error) {
  std::ostringstream out;
  out << "# Configuration of this gl data home (see docs/configuration.md).\n\n"
      << "[drives]\n"
      << "default = " << config.defaultDrive << "\n"
      << "shared = " << config.sharedDrive << "\n"
      << "# Letters not listed stand for the data home itself.\n";
  for (const auto& [letter, dir] : config.drives)
    if (dir != ".") out << letter << " = " << dir.string() << "\n";
  if (!config.store.empty()) out << "\n[store]\nengine = " << config.store << "\n";
  for (const auto& [code, table] : config.companyDrives)
    out << "\n[company " << code << "]\ndrives = " << table << "\n";
  for (std::size_t i = 0; i < config.printers.size(); ++i) {
    const PrinterConfig& p = config.printers[i];
    out << "\n[printer " << i + 1 << "]\n"
        << "type = " << p.type << "\n"
        << "setup-normal = " << escape(p.setupNormal) << "\n"
        << "setup-wide = " << escape(p.setupWide) << "\n"
        << "output = " << kindName(p.output.kind) << " " << p.output.target << "\n";
  }
  for (std::size_t i = 0; i < config.ports.size(); ++i) {
    const PortConfig& port = config.ports[i];
    out << "\n[port COM" << i + 1 << "]\n"
        << "output = " << (port.kind == PortConfig::Kind::device ? "device" : "file") << " "
        << port.target << "\n";
  }
  const auto path = config.home / fileName;
  // Kept in the home itself, next to gl.conf, because a rename cannot cross from one file system
  // to another.
  const auto temporary = config.home / (std::string(fileName) + ".new");
  {
    // The flush comes before the test so that buffered text that cannot be written shows up as a
    // failure while the old gl.conf still stands. The inner scope closes the file before the
    // rename.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << out.str();
    file.flush();
    if (!file) {
      error = temporary.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    // The message is taken first, because the remove below overwrites ec.
    error = path.string() + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

std::map<char, std::filesystem::path> hostDriveMap(const Config& config) {
  // Normal form without a trailing separator ("home/." is "home").
  const auto normal = [](std::filesystem::path p) {
    p = p.lexically_normal();
    // Normalizing "home/." leaves "home/", whose filename is empty, and parent_path then gives
    // "home". The root "/" has no relative path and stays as it is.
    if (p.has_relative_path() && p.filename().empty()) p = p.parent_path();
    return p;
  };
  std::map<char, std::filesystem::path> map;
  for (char letter = 'A'; letter <= 'Z'; ++letter) map[letter] = normal(config.home);
  for (const auto& [letter, dir] : config.drives)
    map[letter] = normal(dir.is_absolute() ? dir : config.home / dir);
  return map;
}

std::string missingDriveDirectory(const Config& config,
                                  std::optional<std::string_view> companyCode) {
  std::string letters = {config.defaultDrive, config.sharedDrive};
  // File codes 0 to 16 are the ones in use.
  if (companyCode) letters += companyDriveTable(config, *companyCode).substr(0, 17);
  const auto map = hostDriveMap(config);
  for (char letter : letters) {
    const auto drive =
        map.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    if (drive == map.end()) continue;
    std::error_code ec;
    // The form with an error code gives false instead of throwing when the path cannot be
    // examined.
    if (!std::filesystem::is_directory(drive->second, ec)) {
      return std::string("drive ") + drive->first + ": is mapped to " + drive->second.string() +
             ", which does not exist (see [drives] in " + (config.home / fileName).string() + ")";
    }
  }
  return {};
}

std::string companyDriveTable(const Config& config, std::string_view companyCode) {
  const auto found = config.companyDrives.find(std::string(companyCode));
  std::string table = found == config.companyDrives.end() ? std::string() : found->second;
  // An unlisted company starts from an empty string and gets 30 times the default drive. A table
  // set in memory, without loadConfig, is brought to length here too.
  table.resize(driveTableLength, config.defaultDrive);
  return table;
}

std::vector<std::string> commandWords(std::string_view command) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < command.size()) {
    while (i < command.size() && (command[i] == ' ' || command[i] == '\t')) ++i;
    if (i == command.size()) break;
    std::string word;
    bool quoted = false;
    // A quote switches the mode and is dropped, also in the middle of a word: "b c"d gives the
    // single word b cd, and "" gives an empty word. A quote left open runs to the end of the
    // command, and there is no escape for a literal quote.
    for (; i < command.size() && (quoted || (command[i] != ' ' && command[i] != '\t')); ++i) {
      if (command[i] == '"')
        quoted = !quoted;
      else
        word += command[i];
    }
    words.push_back(word);
  }
  return words;
}

bool isSafeCompanyCode(std::string_view code) {
  if (code.empty() || code.size() > 6 || code.front() == '-') return false;
  // Works as a list of what is allowed: dots, slashes, colons, blanks and bytes outside ASCII
  // fail, so neither ".." nor a path with separators passes.
  for (char c : code) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string storeEngineFault(std::string_view engine) {
  if (engine == sqliteEngine) return {};
  if (engine.substr(0, postgresqlEngine.size()) != postgresqlEngine) {
    return "a store engine is sqlite or postgresql:CONNECTION";
  }
  // An empty answer means no objection. Other text travels back through storeSetting and
  // Parser::line, and loadConfig puts the path and line number in front of it.
  const std::string fault = connectionStringFault(engine.substr(postgresqlEngine.size()));
  return fault.empty() ? fault : "the PostgreSQL connection string: " + fault;
}

}  // namespace gl::platform
