// The configuration of a data home, kept in <home>/gl.conf: which host
// directory stands for each DOS drive letter, the default and shared drives,
// each company's table of 30 drive letters (one per file code), the three
// printers (type, setup sequences, where output goes) and the serial ports.
// The file is plain text (format in docs/configuration.md); a home without
// one uses defaultConfig.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gl::platform {

inline constexpr std::size_t driveTableLength = 30;
inline constexpr std::size_t maxSetupBytes = 19;  // cells of a session-block printer record

struct PrinterOutput {
  // spool: appended to a file under the data home; device: a device path;
  // command: a program (and its arguments) run without a shell, the report
  // on its standard input; file: a file path, replaced by each report; pdf:
  // a directory, where each report becomes a PDF file of its own.
  enum class Kind { spool, device, command, file, pdf };
  Kind kind = Kind::spool;
  std::string target;
};

struct PrinterConfig {
  int type = 0;             // 0-9
  std::string setupNormal;  // raw bytes sent before ordinary-width reports
  std::string setupWide;    // raw bytes sent before wide reports
  PrinterOutput output;
};

struct PortConfig {
  enum class Kind { device, file };
  Kind kind = Kind::file;
  std::string target;  // device path, or file path (relative paths are under the home)
};

struct Config {
  std::filesystem::path home;
  char defaultDrive = 'C';
  char sharedDrive = 'C';
  // Drive letter -> host directory; relative paths are relative to the home.
  std::map<char, std::filesystem::path> drives;
  // Company code -> its 30 drive letters (byte k = drive of file code k).
  std::map<std::string, std::string> companyDrives;
  std::array<PrinterConfig, 3> printers;
  std::array<PortConfig, 2> ports;  // COM1, COM2
  // The engine under the record manager: empty for SQLite (files in the
  // drives' directories), or "postgresql:" and a libpq connection string.
  std::string store;
};

inline constexpr std::string_view sqliteEngine = "sqlite";
inline constexpr std::string_view postgresqlEngine = "postgresql:";

// Why `engine` cannot be a data home's store ("sqlite", or "postgresql:"
// and a connection string that names no password); empty when it can.
std::string storeEngineFault(std::string_view engine);

// Every letter A-Z mapped to the home itself, drives "C", printers of type 0
// spooled to spool/printerN.txt, ports written to spool/comN.txt.
Config defaultConfig(const std::filesystem::path& home);

// Reads <home>/gl.conf; the default configuration when there is none.
// Nothing, with a message naming the line, when the file is malformed or
// cannot be read.
std::optional<Config> loadConfig(const std::filesystem::path& home, std::string& error);
// Writes <home>/gl.conf (through a temporary file renamed into place).
bool saveConfig(const Config& config, std::string& error);

// The drive map with absolute host paths, as the drives service takes it.
std::map<char, std::filesystem::path> hostDriveMap(const Config& config);
// The 30 drive letters of a company (all the default drive when not listed).
std::string companyDriveTable(const Config& config, std::string_view companyCode);
// When a drive the data home's shared files or the company's files are on
// (default, shared, and each drive of the company's table) is mapped to a
// directory that does not exist: a message naming the drive and the
// directory. Empty when every one is there.
std::string missingDriveDirectory(const Config& config,
                                  std::optional<std::string_view> companyCode = std::nullopt);
// The words of a printer command: separated by blanks, a word in double
// quotes may hold blanks.
std::vector<std::string> commandWords(std::string_view command);

// A company code that may name a directory: 1 to 6 of A-Z a-z 0-9 - _,
// not starting with "-".
bool isSafeCompanyCode(std::string_view code);

}  // namespace gl::platform
