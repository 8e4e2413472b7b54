/*
 * Maps DOS paths to host paths. Each mapped drive has a host root and a current directory, held as
 * a list of names. A path is parsed against that list, and the resulting names are appended to the
 * root. After construction only setCurrentDirectory changes this state, and only it looks at the
 * host's disk, so resolve can return a path that does not exist.
 */
#include "platform/drives.h"

#include <cctype>
#include <system_error>

namespace gl::platform {

namespace {

char upper(char c) {
  // toupper is undefined for negative values other than EOF, which a signed char could give.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool isDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

class HostDrives : public Drives {
 public:
  HostDrives(std::map<char, std::filesystem::path> map, char defaultDrive)
      : default_(upper(defaultDrive)) {
    // Entries whose key is not a letter are dropped. Keys are stored in upper case; if both 'C'
    // and 'c' are given, 'c' sorts later and its root wins.
    for (auto& [letter, root] : map) {
      if (isDriveLetter(letter)) roots_[upper(letter)] = Drive{std::move(root), {}};
    }
  }

  char defaultDrive() const override { return default_; }

  std::optional<std::string> currentDirectory(int driveNumber) const override {
    // Number 0 is the default drive and 1 is A. Outside 0-26 letterOf gives 0, which is never a
    // key, so the lookup finds nothing.
    const Drive* drive = find(driveNumber == 0 ? default_ : letterOf(driveNumber));
    if (!drive) return std::nullopt;
    return dosDirectoryText(drive->current);
  }

  bool setCurrentDirectory(std::string_view dosPath) override {
    auto parsed = parse(dosPath);
    if (!parsed) return false;
    bool hasDrive = dosPath.size() >= 2 && dosPath[1] == ':';
    // parse reads a bare "C:" or an empty path as the current directory, so the names are cleared
    // to reach the root.
    if (dosPath.size() == (hasDrive ? 2u : 0u)) parsed->names.clear();  // the drive alone: root
    Drive& drive = roots_.at(parsed->drive);
    std::error_code ec;
    // Checked before the assignment, so a failed change leaves the old directory in force.
    if (!std::filesystem::is_directory(hostPath(drive, parsed->names), ec)) return false;
    drive.current = std::move(parsed->names);
    return true;
  }

  std::optional<std::filesystem::path> resolve(std::string_view dosPath) const override {
    auto parsed = parse(dosPath);
    if (!parsed) return std::nullopt;
    return hostPath(roots_.at(parsed->drive), parsed->names);
  }

 private:
  struct Drive {
    std::filesystem::path root;
    std::vector<std::string> current;
  };

  static char letterOf(int driveNumber) {
    return driveNumber >= 1 && driveNumber <= 26 ? static_cast<char>('A' + driveNumber - 1) : 0;
  }

  const Drive* find(char letter) const {
    auto it = roots_.find(letter);
    return it == roots_.end() ? nullptr : &it->second;
  }

  // Parses against the current directory of the path's own drive; nothing
  // for an unmapped drive or an unsafe path.
  std::optional<DosPath> parse(std::string_view dosPath) const {
    // Uses the same prefix test as parseDosPath, so the current directory passed on belongs to the
    // drive named in the result.
    char letter = default_;
    if (dosPath.size() >= 2 && dosPath[1] == ':' && isDriveLetter(dosPath[0])) {
      letter = upper(dosPath[0]);
    }
    const Drive* drive = find(letter);
    if (!drive) return std::nullopt;
    return parseDosPath(dosPath, letter, drive->current);
  }

  static std::filesystem::path hostPath(const Drive& drive, const std::vector<std::string>& names) {
    std::filesystem::path path = drive.root;
    for (const auto& name : names) path /= name;
    return path;
  }

  char default_;
  std::map<char, Drive> roots_;
};

}  // namespace

bool isSafeDosName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    // Unsigned, so that bytes from 0x80 up are accepted and not taken for negative values below
    // 0x20.
    auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

std::optional<DosPath> parseDosPath(std::string_view dosPath, char drive,
                                    const std::vector<std::string>& current) {
  DosPath result{upper(drive), {}};
  if (dosPath.size() >= 2 && dosPath[1] == ':' && isDriveLetter(dosPath[0])) {
    result.drive = upper(dosPath[0]);
    dosPath.remove_prefix(2);
  }
  // Tested after the drive prefix is removed: "C:NAME" starts from the current directory,
  // "C:\NAME" from the root.
  if (dosPath.empty() || dosPath.front() != '\\') result.names = current;
  while (!dosPath.empty()) {
    auto cut = dosPath.find('\\');
    std::string_view name = dosPath.substr(0, cut);
    dosPath = cut == std::string_view::npos ? std::string_view{} : dosPath.substr(cut + 1);
    if (name.empty() || name == ".") continue;  // "\" at either end, or "\\"
    if (name == "..") {
      // Climbing above the root fails the whole path. With current directory GL, "..\A" gives A,
      // but "..\..\A" gives nothing.
      if (result.names.empty()) return std::nullopt;
      result.names.pop_back();
      continue;
    }
    if (!isSafeDosName(name)) return std::nullopt;
    result.names.emplace_back(name);
  }
  return result;
}

// The root gives an empty string; the names GL and X give "\GL\X".
std::string dosDirectoryText(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += "\\" + name;
  return text;
}

std::unique_ptr<Drives> makeDrives(std::map<char, std::filesystem::path> map, char defaultDrive) {
  return std::make_unique<HostDrives>(std::move(map), defaultDrive);
}

}  // namespace gl::platform
