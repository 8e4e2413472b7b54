// gl backup and gl restore: an archive of the whole data home taken at one
// instant, and putting one back.
//
// The archive is a tar file named gl-backup-YYYYMMDD-HHMMSS.tar: first a
// MANIFEST (what the archive holds: "SHA-256 size path" per entry), then
// gl.conf, then every data file (the shared files and every company's) as
// drive/<letter>/<path from the drive's root>. The data files are copied
// with the store's locks all held at once, so no commit falls between two
// of them. Restore checks the whole archive (every entry against the
// manifest, every data file with the store's check) before it touches the
// home, then moves the home aside (<home>.replaced-YYYYMMDD-HHMMSS) and puts
// the archive's home in its place.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace gl::front {

// Where backups go when no directory is given: beside the home, in
// <home>-backups (never inside it, so that a restore does not move them).
std::filesystem::path defaultBackupDirectory(const std::filesystem::path& home);

struct BackupResult {
  std::filesystem::path archive;
  int dataFiles = 0;
};

bool backupHome(const std::filesystem::path& home, const std::filesystem::path& directory,
                BackupResult& result, std::string& error);

struct RestoreResult {
  std::filesystem::path replaced;  // where the home that was there went
  std::string taken;               // when the archive was taken, YYYY-MM-DD HH:MM:SS
};

bool restoreHome(const std::filesystem::path& home, const std::filesystem::path& archive,
                 RestoreResult& result, std::string& error);

// When the last backup of the home was made, "MM/DD/YY HH:MM"; nothing when
// none is known.
std::optional<std::string> lastBackup(const std::filesystem::path& home);

}  // namespace gl::front
