/*
 * Copies a data home into one tar archive and puts such an archive back as a home. Backup
 * snapshots the data files into a staging directory, hashes them, and writes a MANIFEST of sizes
 * and SHA-256 digests ahead of the members it describes. Restore unpacks into a staging directory
 * beside the home, checks each member against that MANIFEST, lays out a new home there and swaps
 * it in by rename, keeping the old one aside. Both steps leave a one-line note in the home, from
 * which the time of the last backup is read. Failures come back as false with the reason in an
 * error string.
 */
#include "gl/backup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "gl/home.h"
#include "gl/session_setup.h"
#include "gl/sha256.h"
#include "ledgerlib/files/layout.h"
#include "platform/config.h"
#include "platform/input_file.h"
#include "platform/record_store.h"
#include "platform/sqlite_store.h"

namespace gl::front {
namespace {

namespace fs = std::filesystem;

// Headers, padded member data and the end marker all come in multiples of this, so a reader can go
// from one header to the next by size alone.
constexpr std::size_t tarBlock = 512;
// Must be the first member of an archive: extract() needs its list before it can check any other.
const std::string manifestName = "MANIFEST";
const std::string configName = "gl.conf";
// Lies in the root of the home and holds a stamp, a blank and the archive's path. lastBackup()
// reads the stamp by character position.
const std::string lastBackupName = ".gl-last-backup";

// Local time now, as YYYYMMDD-HHMMSS.
std::string stamp() {
  // The result is 15 characters without colons or blanks, so it can be part of a file name.
  // shownStamp() and lastBackup() count on that length.
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

// YYYYMMDD-HHMMSS as YYYY-MM-DD HH:MM:SS.
std::string shownStamp(const std::string& s) {
  // Text of any other length is handed back as it is. 20261231-235959 becomes 2026-12-31 23:59:59.
  if (s.size() != 15) return s;
  return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + " " + s.substr(9, 2) + ":" +
         s.substr(11, 2) + ":" + s.substr(13, 2);
}

// Reads errno, so call it before another library call can overwrite the failure's code.
std::string systemError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// A file written whole or not at all: the bytes go to NAME.partial, which
// is synced and renamed to NAME when closed.
class AtomicFile {
 public:
  // A failed open is not reported here; it shows in ok() and makes commit() fail. Mode 0600 keeps
  // the archive to its owner.
  explicit AtomicFile(fs::path path) : path_(std::move(path)), partial_(path_) {
    partial_ += ".partial";
    fd_ = ::open(partial_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  }
  // Without a successful commit() the partial file goes away, so a caller can simply return early
  // and leave no half-written archive.
  ~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!done_) ::unlink(partial_.c_str());
  }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool ok() const { return fd_ >= 0 && !failed_; }
  // The system may take fewer bytes than offered, so the rest is offered again. After a failure
  // all further writes do nothing, which lets the caller write many pieces and look only at the
  // result of commit().
  void write(std::string_view bytes) {
    while (ok() && !bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failed_ = true;
        // Kept now because errno may have changed by the time commit() reports it.
        error_ = errno;
        return;
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  bool commit(std::string& error) {
    // The data is synced before the rename, so that the final name does not come to stand for
    // bytes that never reached the disk. A failing close counts as a write failure too.
    if (!ok() || ::fsync(fd_) != 0 || ::close(fd_) != 0) {
      if (!failed_) error_ = errno;
      fd_ = -1;
      error = "cannot write " + path_.string() + ": " + std::strerror(error_);
      return false;
    }
    // Forgotten so that the destructor does not close the number again, when it might belong to
    // another file.
    fd_ = -1;
    // Both names are in the same directory, so the rename replaces any earlier file in one step.
    if (::rename(partial_.c_str(), path_.c_str()) != 0) {
      error = systemError("cannot write " + path_.string());
      return false;
    }
    done_ = true;
    return true;
  }

 private:
  fs::path path_, partial_;
  int fd_ = -1;
  bool failed_ = false, done_ = false;
  int error_ = 0;
};

// The width includes the closing NUL. Digits are filled in from the right: 0644 in width 8 gives
// 0000644 and a NUL. Width 12 leaves 11 digits, enough for sizes below 8 GiB.
std::string octal(std::uint64_t value, std::size_t width) {
  std::string text(width - 1, '0');
  for (std::size_t i = width - 1; i-- > 0 && value;) {
    text[i] = static_cast<char>('0' + (value & 7));
    value >>= 3;
  }
  return text + '\0';
}

// A ustar header for a regular file.
std::string tarHeader(const std::string& name, std::uint64_t size) {
  // Fields that are not set below stay NUL, which tar reads as empty.
  std::string h(tarBlock, '\0');
  // Replaces as many bytes as it writes, so the header keeps its 512 bytes.
  auto put = [&h](std::size_t at, std::string_view text) { h.replace(at, text.size(), text); };
  put(0, name.substr(0, 100));
  put(100, octal(0644, 8));
  put(108, octal(0, 8));
  put(116, octal(0, 8));
  put(124, octal(size, 12));
  put(136, octal(static_cast<std::uint64_t>(std::time(nullptr)), 12));
  // The tar checksum is taken with its own field counted as eight blanks, so these must be in
  // place before the sum and are overwritten after it.
  put(148, std::string(8, ' '));
  h[156] = '0';
  // The explicit length keeps the NUL that belongs to the magic; a plain conversion from the
  // literal would stop before it.
  put(257, std::string("ustar\0", 6));
  put(263, "00");
  unsigned sum = 0;
  for (unsigned char c : h) sum += c;
  // Six digits, a NUL and a blank fill the eight bytes of the field.
  put(148, octal(sum, 7) + " ");
  return h;
}

// The outer remainder makes the padding empty for an exact multiple: 1000 bytes need 24 more, 1024
// need none.
std::string padding(std::uint64_t size) {
  return std::string((tarBlock - size % tarBlock) % tarBlock, '\0');
}

// Streams a file through `each`, 1 MB at a time.
bool readChunks(const fs::path& path, const std::function<void(std::string_view)>& each,
                std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = systemError("cannot read " + path.string());
    return false;
  }
  std::vector<char> buffer(1 << 20);
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) each({buffer.data(), n});
  // fread returns 0 both at the end and on an error, so only this tells them apart, and it has to
  // be asked before the file is closed.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) error = "cannot read " + path.string();
  return !failed;
}

// One file to be archived. Size and digest are filled in by the first of backupHome()'s two passes
// over the sources.
struct Member {
  std::string name;  // in the archive
  fs::path source;   // the staged copy
  std::uint64_t size = 0;
  std::string sha256;
};

// The data files of the home, as (archive name, host path): the shared
// files and every company's, where the drive map puts them.
std::vector<std::pair<std::string, fs::path>> dataFilesOf(const platform::Config& config) {
  // A drive letter without a root, or a file that does not exist, is passed over, so a home
  // lacking some files can still be backed up. The letter becomes part of the archive name, such
  // as drive/C/ABC/CHART, and restoreHome() uses it to find the file's place again.
  std::vector<std::pair<std::string, fs::path>> out;
  const auto map = platform::hostDriveMap(config);
  auto add = [&](char letter, const std::string& rest) {
    const auto root = map.find(letter);
    if (root == map.end()) return;
    const fs::path path = root->second / rest;
    std::error_code ec;
    if (fs::is_regular_file(path, ec))
      out.emplace_back("drive/" + std::string(1, letter) + "/" + rest, path);
  };
  for (const files::Layout* layout : files::sharedFiles()) add(config.sharedDrive, layout->name);
  for (const auto& company : listCompanies(config)) {
    // The table holds a drive letter for each file code, so one company's files may be spread over
    // several drives.
    const std::string table = platform::companyDriveTable(config, company.code);
    for (const files::Layout* layout : files::companyFiles())
      add(table.at(static_cast<std::size_t>(layout->fileCode)), company.code + "/" + layout->name);
  }
  return out;
}

// A live process using the store on this home (its anchor in the default
// drive's root): restoring under it would pull its files away.
std::optional<long> storeUser(const platform::Config& config) {
  // An anchor is recognised by its name alone, and the process id is taken from it. A default
  // drive without a root, or a root that cannot be read, counts as not in use.
  const auto map = platform::hostDriveMap(config);
  const auto root = map.find(config.defaultDrive);
  if (root == map.end()) return std::nullopt;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root->second, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".glstore-", 0) != 0) continue;
    const std::string rest = name.substr(9);
    const auto dash = rest.find('-');
    // Only digits, one dash and a remainder without dashes are accepted: .glstore-1234-x gives
    // process 1234, while .glstore--x, .glstore-12a-x and .glstore-12-3-4 are skipped. This also
    // ensures that stol gets nothing but digits.
    if (dash == std::string::npos || dash == 0 || rest.find_first_not_of("0123456789") != dash ||
        rest.find('-', dash + 1) != std::string::npos)
      continue;
    const long pid = std::stol(rest.substr(0, dash));
    // Signal 0 delivers nothing and only asks whether the process exists. EPERM means that it
    // does, under another user. An anchor left by a dead process is therefore ignored, as is our
    // own.
    if (pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM))
      return pid;
  }
  return std::nullopt;
}

// An archive member name that stays inside the directory it is extracted
// to: MANIFEST, gl.conf or drive/<letter>/ then company codes and a data
// file's name.
bool safeMemberName(const std::string& name) {
  if (name == manifestName || name == configName) return true;
  // The prefix with its letter and slash takes eight characters, so nine is the least that leaves
  // something after it.
  if (name.rfind("drive/", 0) != 0 || name.size() < 9 || name[7] != '/') return false;
  if (name[6] < 'A' || name[6] > 'Z') return false;
  const fs::path rest = name.substr(8);
  // The last part must be a known data file and each directory before it an acceptable company
  // code. A shared file has no directory there, so the loop below does not run for it.
  if (!files::findLayout(rest.filename().string())) return false;
  for (const auto& part : rest.parent_path()) {
    if (!platform::isSafeCompanyCode(part.string())) return false;
  }
  return true;
}

// Expects the line "gl backup", then in any order the taken and home lines and one line per
// member: digest, size, name, parted by single blanks. Entries are keyed by name; if a name comes
// twice, the later line holds.
bool parseManifest(const std::string& text,
                   std::map<std::string, std::pair<std::uint64_t, std::string>>& entries,
                   std::string& taken, std::string& error) {
  std::size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    // On a last line without a newline the length is far too large, and substr cuts it to the rest
    // of the text.
    const std::string line = text.substr(at, end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (first) {
      if (line != "gl backup") {
        error = "its MANIFEST is not that of a gl backup";
        return false;
      }
      first = false;
      continue;
    }
    if (line.rfind("taken ", 0) == 0) {
      taken = line.substr(6);
      continue;
    }
    if (line.rfind("home ", 0) == 0 || line.empty()) continue;
    const auto space1 = line.find(' '), space2 = line.find(' ', space1 + 1);
    // A SHA-256 digest in hex has 64 characters, so the first blank must be at 64. A line without
    // blanks fails here too. The name is all that follows the second blank and may contain blanks
    // itself.
    if (space1 != 64 || space2 == std::string::npos) {
      error = "its MANIFEST has a malformed line";
      return false;
    }
    const std::string size = line.substr(space1 + 1, space2 - space1 - 1);
    // stoull alone would accept a sign, leading blanks or trailing text.
    if (size.empty() || size.find_first_not_of("0123456789") != std::string::npos) {
      error = "its MANIFEST has a malformed line";
      return false;
    }
    entries[line.substr(space2 + 1)] = {std::stoull(size), line.substr(0, 64)};
  }
  if (first) {
    error = "its MANIFEST is empty";
    return false;
  }
  return true;
}

// Reads the members of a tar archive into `directory`; the manifest's text
// into `manifest`. Checks each member against the manifest.
bool extract(const fs::path& archive, const fs::path& directory, std::string& manifest,
             std::string& taken, std::vector<std::string>& members, std::string& error) {
  // A FIFO would block the read forever, a directory or device read as no
  // archive at all.
  if (!platform::checkInputFile(archive, error)) return false;
  std::FILE* f = std::fopen(archive.c_str(), "rb");
  if (!f) {
    error = systemError("cannot read " + archive.string());
    return false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(f, std::fclose);
  // What the manifest promises and has not been seen yet. A member that checks out is struck off,
  // so a second copy of it is refused as unlisted, and whatever remains at the end is missing from
  // the archive.
  std::map<std::string, std::pair<std::uint64_t, std::string>> listed;
  std::string header(tarBlock, '\0');
  std::vector<char> buffer(1 << 20);
  for (;;) {
    if (std::fread(header.data(), 1, tarBlock, f) != tarBlock) {
      error = "it ends before its end marker (cut short?)";
      return false;
    }
    // One block of zeros is enough to stop, though backupHome() writes two.
    if (header.find_first_not_of('\0') == std::string::npos) break;  // end of archive
    // The name field is 100 bytes wide, and a name that fills it has no NUL.
    const std::string name = header.substr(0, header.find('\0') < 100 ? header.find('\0') : 100);
    std::uint64_t size = 0;
    // Reads octal digits up to the first other character: 00000001750 gives 1000.
    for (std::size_t i = 124; i < 136 && header[i] >= '0' && header[i] <= '7'; ++i)
      size = size * 8 + static_cast<std::uint64_t>(header[i] - '0');
    // Tar marks a regular file with either of these. Links, directories and devices are turned
    // away before anything is created for them.
    if (header[156] != '0' && header[156] != '\0') {
      error = "it holds " + name + ", which is not a plain file";
      return false;
    }
    // Must come before the name is joined to the directory, since it decides where the bytes are
    // written.
    if (!safeMemberName(name)) {
      error = "it holds a member named \"" + name + "\", which no gl backup holds";
      return false;
    }
    if (members.empty() && name != manifestName) {
      error = "it does not begin with its MANIFEST";
      return false;
    }
    const fs::path target = directory / name;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    std::FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) {
      error = systemError("cannot write " + target.string());
      return false;
    }
    Sha256 digest;
    std::string text;
    std::uint64_t left = size;
    bool ok = true;
    // The digest is taken from the same bytes that are written out, which saves a second read.
    // Only the manifest is also kept in memory; other members pass through the buffer, whatever
    // their size.
    while (left > 0 && ok) {
      const std::size_t want =
          static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
      const std::size_t got = std::fread(buffer.data(), 1, want, f);
      if (got != want) ok = false;
      digest.add({buffer.data(), got});
      if (name == manifestName) text.append(buffer.data(), got);
      if (std::fwrite(buffer.data(), 1, got, out) != got) ok = false;
      left -= got;
    }
    // Buffered bytes may be written only now, so a full disk can first show here.
    if (std::fclose(out) != 0) ok = false;
    if (!ok) {
      error = "its member " + name + " is cut short";
      return false;
    }
    // Read and dropped, so that the next read starts at a header.
    std::string pad(static_cast<std::size_t>((tarBlock - size % tarBlock) % tarBlock), '\0');
    if (!pad.empty() && std::fread(pad.data(), 1, pad.size(), f) != pad.size()) {
      error = "it ends inside its member " + name;
      return false;
    }
    if (name == manifestName) {
      manifest = text;
      if (!parseManifest(text, listed, taken, error)) return false;
    } else {
      const auto entry = listed.find(name);
      if (entry == listed.end()) {
        error = "its member " + name + " is not in its MANIFEST";
        return false;
      }
      if (entry->second.first != size || entry->second.second != digest.hex()) {
        error = "its member " + name + " is not as the MANIFEST says (damaged)";
        return false;
      }
      listed.erase(entry);
    }
    members.push_back(name);
  }
  if (!listed.empty()) {
    error = "it lacks " + listed.begin()->first + ", which its MANIFEST lists";
    return false;
  }
  if (members.empty()) {
    error = "it is empty";
    return false;
  }
  return true;
}

// Moves a file, across file systems too.
bool moveFile(const fs::path& from, const fs::path& to, std::string& error) {
  // A rename fails between file systems, and then the file is copied and the source removed. A
  // source that cannot be removed is not an error: the callers move files out of a staging
  // directory that is deleted anyway.
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  fs::rename(from, to, ec);
  if (!ec) return true;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    error = "cannot write " + to.string() + ": " + ec.message();
    return false;
  }
  fs::remove(from, ec);
  return true;
}

// A working directory, removed with what is in it when the scope ends.
struct RemovedAtEnd {
  fs::path path;
  ~RemovedAtEnd() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

// Appends to the last part of the path, giving a sibling: /data/gl/ with -backups is
// /data/gl-backups. The empty last part that a trailing slash leaves is dropped first, or the
// result would lie inside the directory.
fs::path besides(const fs::path& path, const std::string& what) {
  fs::path p = path;
  if (p.filename().empty()) p = p.parent_path();
  p += what;
  return p;
}

}  // namespace

// The path is made absolute first so that it has a real last part: in /data/gl, a home of "."
// gives /data/gl-backups.
fs::path defaultBackupDirectory(const fs::path& home) {
  std::error_code ec;
  fs::path absolute = fs::absolute(home, ec).lexically_normal();
  if (absolute.filename().empty()) absolute = absolute.parent_path();
  return besides(absolute, "-backups");
}

// Fills the result only when the archive is complete under its final name; on failure only the
// error is set.
bool backupHome(const fs::path& home, const fs::path& directory, BackupResult& result,
                std::string& error) {
  std::error_code ec;
  error = missingDataHome(home);
  if (!error.empty()) return false;
  const fs::path absoluteHome = fs::absolute(home, ec).lexically_normal();
  auto config = platform::loadConfig(absoluteHome, error);
  if (!config) return false;
  if (platform::onServer(*config)) {
    error =
        "the data home keeps its files on a PostgreSQL server: back them up with the "
        "server's own tools (pg_dump, see docs/record-store.md)";
    return false;
  }
  fs::create_directories(directory, ec);
  if (!fs::is_directory(directory, ec)) {
    error = "cannot make the backup directory " + directory.string();
    return false;
  }
  const std::string when = stamp();
  fs::path archive = directory / ("gl-backup-" + when + ".tar");
  // Stamps are exact to the second, so a second backup within one gets -2, the next -3.
  for (int n = 2; fs::exists(archive, ec); ++n)
    archive = directory / ("gl-backup-" + when + "-" + std::to_string(n) + ".tar");
  const fs::path staging = besides(archive, ".staging");
  fs::remove_all(staging, ec);
  fs::create_directories(staging, ec);
  const RemovedAtEnd cleanup{staging};

  // The data files, all at one instant.
  std::vector<Member> members;
  std::vector<platform::SnapshotCopy> copies;
  for (const auto& [name, path] : dataFilesOf(*config)) {
    // Numbered names keep the staging flat, where files of different companies share a name.
    const fs::path copy = staging / std::to_string(copies.size());
    copies.push_back({path, copy});
    members.push_back({name, copy, 0, {}});
  }
  // Hashing and archiving both read these copies, so data written by running programs after this
  // point cannot make the archive disagree with its manifest.
  if (platform::snapshotDataFiles(copies, std::chrono::seconds(60), error) != 0) return false;
  // The configuration is read straight from the home, not from a staged copy, and goes before the
  // data files. A home without one is archived without it.
  members.insert(members.begin(), Member{configName, absoluteHome / configName, 0, {}});
  if (!fs::exists(members.front().source, ec)) members.erase(members.begin());

  std::string manifest =
      "gl backup\nhome " + absoluteHome.string() + "\ntaken " + shownStamp(when) + "\n";
  // First pass: the manifest leads the archive, so every size and digest must be known before a
  // byte of it is written.
  for (auto& m : members) {
    Sha256 digest;
    std::uint64_t size = 0;
    if (!readChunks(
            m.source,
            [&](std::string_view bytes) {
              digest.add(bytes);
              size += bytes.size();
            },
            error))
      return false;
    m.size = size;
    m.sha256 = digest.hex();
    manifest += m.sha256 + " " + std::to_string(m.size) + " " + m.name + "\n";
  }

  AtomicFile out(archive);
  out.write(tarHeader(manifestName, manifest.size()));
  out.write(manifest);
  out.write(padding(manifest.size()));
  // Second pass, in the order of the manifest. An early return here lets the destructor of the
  // output file remove the partial archive.
  for (const auto& m : members) {
    out.write(tarHeader(m.name, m.size));
    if (!readChunks(
            m.source, [&](std::string_view bytes) { out.write(bytes); }, error))
      return false;
    out.write(padding(m.size));
  }
  // Two blocks of zeros are the end marker of a tar archive; extract() takes an archive without a
  // marker as cut short.
  out.write(std::string(2 * tarBlock, '\0'));
  if (!out.commit(error)) return false;

  // Read by the programs' BACKUP warnings (a read-only home keeps none).
  std::FILE* last = std::fopen((absoluteHome / lastBackupName).c_str(), "w");
  if (last) {
    std::fprintf(last, "%s %s\n", when.c_str(), fs::absolute(archive, ec).c_str());
    std::fclose(last);
  }
  result.archive = archive;
  // Counts the data files alone, without MANIFEST and gl.conf.
  result.dataFiles = static_cast<int>(copies.size());
  return true;
}

// Works in the order check, build, swap, so that a bad archive or a home in use is found while the
// old home is still in its place. When an old home was set aside, the result names where it went.
bool restoreHome(const fs::path& home, const fs::path& archive, RestoreResult& result,
                 std::string& error) {
  std::error_code ec;
  const fs::path absoluteHome = fs::absolute(home, ec).lexically_normal();
  const std::string when = stamp();
  // Beside the home rather than in a temporary directory, so that the finished home can be put in
  // place by a rename.
  const fs::path staging = besides(absoluteHome, ".restoring-" + when);
  fs::remove_all(staging, ec);
  const RemovedAtEnd cleanup{staging};

  // 1. The whole archive, checked, before anything of the home is touched.
  std::string manifest, taken;
  std::vector<std::string> members;
  std::string why;
  if (!extract(archive, staging / "archive", manifest, taken, members, why)) {
    error = "the archive " + archive.string() + " cannot be restored: " + why;
    return false;
  }
  auto archived = platform::loadConfig(staging / "archive", why);
  if (!archived) {
    error = "the archive's gl.conf: " + why;
    return false;
  }
  // The archive's drive map, for the home it goes to.
  platform::Config config = *archived;
  // The configuration was loaded from the staging directory, so its home is changed before the
  // drive map is worked out.
  config.home = absoluteHome;
  const auto map = platform::hostDriveMap(config);
  // One file on its way to the new home. The source is updated as the file moves, so it tells
  // where the file is now.
  struct Placed {
    fs::path from, to;
    bool inHome = true;
  };
  std::vector<Placed> placed;
  for (const auto& name : members) {
    if (name == manifestName) continue;
    const fs::path from = staging / "archive" / name;
    if (name == configName) {
      placed.push_back({from, absoluteHome / configName});
      continue;
    }
    const files::Layout* layout = files::findLayout(fs::path(name).filename().string());
    if (!layout) {
      error = "the archive holds " + name + ", which is no data file";
      return false;
    }
    platform::FileSpec definition;
    platform::decodeFileSpec(files::fileDefinition(*layout), definition);
    const auto problems = platform::checkDataFile(from, definition);
    if (!problems.empty()) {
      error = "the archive's " + name + " is not sound: " + problems.front();
      return false;
    }
    const auto root = map.find(name[6]);
    if (root == map.end()) {
      error = "the archive's drive " + std::string(1, name[6]) + ": is not in its drive map";
      return false;
    }
    const fs::path to = (root->second / name.substr(8)).lexically_normal();
    // With the home at /data/gl, a target /data/gl/ABC/CHART gives ABC/CHART and is inside, while
    // /srv/x/CHART gives ../../srv/x/CHART and is outside. Outside files do not travel with the
    // swap of the home and are put in place one by one.
    const auto inside = to.lexically_relative(absoluteHome);
    placed.push_back({from, to, !inside.empty() && *inside.begin() != ".."});
  }
  if (auto user = storeUser(config)) {
    error = "the data home is in use (process " + std::to_string(*user) +
            " has its files open): end the programs first";
    return false;
  }

  // 2. The new home beside the old one, and the files that live outside it.
  const fs::path fresh = staging / "home";
  fs::create_directories(fresh, ec);
  for (auto& p : placed) {
    // A file for outside the home waits next to its final place, so that the last step is a rename
    // there and not a copy.
    const fs::path target =
        p.inHome ? fresh / p.to.lexically_relative(absoluteHome) : besides(p.to, ".restoring");
    if (!moveFile(p.from, target, error)) return false;
    p.from = target;
  }
  {
    std::FILE* last = std::fopen((fresh / lastBackupName).c_str(), "w");
    if (last) {
      // Turns the manifest's 2026-12-31 23:59:59 back into 20261231-235959, so that lastBackup()
      // tells the age of the restored data. Without a time of that length, the time of the restore
      // stands in.
      std::fprintf(
          last, "%s %s\n",
          (taken.size() == 19 ? taken.substr(0, 4) + taken.substr(5, 2) + taken.substr(8, 2) + "-" +
                                    taken.substr(11, 2) + taken.substr(14, 2) + taken.substr(17, 2)
                              : when)
              .c_str(),
          archive.c_str());
      std::fclose(last);
    }
  }

  // 3. The swap: the old home (and any file outside it) aside, the new in
  // its place.
  const fs::path aside = besides(absoluteHome, ".replaced-" + when);
  // With no home there yet, nothing is set aside and the replaced path stays empty, which the
  // steps below take as having no old home to put back or look at.
  if (fs::exists(absoluteHome, ec)) {
    fs::rename(absoluteHome, aside, ec);
    if (ec) {
      error = "cannot move the home aside to " + aside.string() + ": " + ec.message();
      return false;
    }
    result.replaced = aside;
  }
  // Puts the old home back when the new one cannot stay.
  auto undo = [&](const std::string& why) {
    std::error_code back;
    if (!result.replaced.empty()) {
      if (fs::exists(absoluteHome, back)) fs::rename(absoluteHome, fresh, back);
      if (!back) fs::rename(aside, absoluteHome, back);
      if (back) {
        error = why + "; the old home could not be put back";
        return false;
      }
      result.replaced.clear();
    }
    // Only the waiting copies are removed. The files they were to replace are still untouched,
    // because undo is used only before the loop that places them.
    for (const auto& p : placed) {
      if (!p.inHome) fs::remove(p.from, back);
    }
    error = why;
    return false;
  };
  fs::rename(fresh, absoluteHome, ec);
  if (ec) return undo("cannot put the restored home in place: " + ec.message());
  // A program that started since the look above runs on the old home, now
  // aside, and would write where nobody reads it: the swap is undone.
  if (!result.replaced.empty()) {
    platform::Config old = config;
    old.home = aside;
    if (auto user = storeUser(old))
      return undo("the data home came into use during the restore (process " +
                  std::to_string(*user) + "): end the programs first");
  }
  for (const auto& p : placed) {
    if (p.inHome) continue;
    // An existing file is kept under the same suffix as the old home, so both can be matched by
    // their stamp.
    if (fs::exists(p.to, ec)) fs::rename(p.to, besides(p.to, ".replaced-" + when), ec);
    fs::rename(p.from, p.to, ec);
    if (ec) {
      error = "cannot put " + p.to.string() + " in place: " + ec.message();
      return false;
    }
  }
  result.taken = taken;
  return true;
}

// Gives the stamp as MM/DD/YY HH:MM: 20261231-235959 becomes 12/31/26 23:59. A missing note, one
// shorter than a stamp or one without the dash at position 8 gives no value.
std::optional<std::string> lastBackup(const fs::path& home) {
  std::string error;
  const auto text = platform::readInputFile(home / lastBackupName, error, 4096);
  if (!text || text->size() < 15 || (*text)[8] != '-') return std::nullopt;
  const std::string& t = *text;
  return t.substr(4, 2) + "/" + t.substr(6, 2) + "/" + t.substr(2, 2) + " " + t.substr(9, 2) + ":" +
         t.substr(11, 2);
}

}  // namespace gl::front
