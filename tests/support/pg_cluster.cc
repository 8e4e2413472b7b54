#include "tests/support/pg_cluster.h"

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace gl::test {

namespace {

namespace fs = std::filesystem;

// Where Debian keeps the server's programs, one directory per version.
const fs::path serverVersions = "/usr/lib/postgresql";

// The bin directory of the newest installed server with initdb; empty when
// there is none.
fs::path serverBinaries() {
  fs::path best;
  int bestVersion = -1;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(serverVersions, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const fs::path bin = entry.path() / "bin";
    if (!fs::exists(bin / "initdb", ec) || !fs::exists(bin / "pg_ctl", ec)) continue;
    if (std::stoi(name) > bestVersion) {
      bestVersion = std::stoi(name);
      best = bin;
    }
  }
  return best;
}

struct Account {
  uid_t uid = 0;
  gid_t gid = 0;
  bool switchTo = false;
};

// Runs a program as `account` in `directory`, its output appended to `log`;
// its exit status.
int runAs(const Account& account, const fs::path& directory, const fs::path& log,
          std::vector<std::string> args) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    if (account.switchTo &&
        (setgroups(0, nullptr) != 0 || setgid(account.gid) != 0 || setuid(account.uid) != 0)) {
      _exit(126);
    }
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    const int null = open("/dev/null", O_RDONLY);
    if (null >= 0) dup2(null, 0);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The user the server runs as: this one, or the `postgres` system user when
// this is root (made when it does not exist).
Account serverAccount() {
  if (geteuid() != 0) return {geteuid(), getegid(), false};
  const passwd* user = getpwnam("postgres");
  if (!user) {
    runAs(Account{}, "/", "/dev/null",
          {"/usr/sbin/useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin",
           "postgres"});
    user = getpwnam("postgres");
  }
  if (!user) throw std::runtime_error("no postgres user to run the test cluster as");
  return {user->pw_uid, user->pw_gid, true};
}

// Stops the cluster and removes its directory once the test executable has
// ended: a child in a session of its own waits for the end of a pipe only
// the executable holds (exec'd programs do not inherit it).
void startWatchdog(const Account& account, const fs::path& bin, const fs::path& directory) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe for the cluster's watchdog");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork for the cluster's watchdog");
  if (pid == 0) {
    setsid();
    signal(SIGINT, SIG_IGN);
    signal(SIGTERM, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    for (int fd = 0; fd < 1024; ++fd) {
      if (fd != ends[0]) close(fd);
    }
    char byte;
    while (read(ends[0], &byte, 1) < 0 && errno == EINTR) {
    }
    if (fs::exists(directory / "data" / "postmaster.pid")) {
      runAs(account, directory, "/dev/null",
            {(bin / "pg_ctl").string(), "-D", (directory / "data").string(), "-m", "immediate",
             "-w", "stop"});
    }
    std::error_code ec;
    fs::remove_all(directory, ec);
    _exit(0);
  }
  close(ends[0]);
  // ends[1] stays open for the life of this process.
}

class Cluster {
 public:
  explicit Cluster(const fs::path& bin) {
    const Account account = serverAccount();
    std::string pattern = "/tmp/gl-pg-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp for the test cluster");
    directory_ = pattern;
    if (chown(directory_.c_str(), account.uid, account.gid) != 0) {
      throw std::runtime_error("chown of the test cluster's directory");
    }
    startWatchdog(account, bin, directory_);
    const fs::path log = directory_ / "server.log";
    if (runAs(account, directory_, log,
              {(bin / "initdb").string(), "-D", (directory_ / "data").string(), "-A", "trust", "-U",
               "gl", "-E", "UTF8", "--no-locale", "--no-sync", "--no-instructions"}) != 0) {
      throw std::runtime_error("initdb failed: see " + log.string());
    }
    // Only the socket in the directory, no TCP; no fsync (a test cluster
    // need not survive the machine's crash, only its clients' kills).
    if (runAs(account, directory_, log,
              {(bin / "pg_ctl").string(), "-D", (directory_ / "data").string(), "-l", log.string(),
               "-w", "-t", "60", "-o",
               "-k " + directory_.string() + " -h '' -F -c max_connections=100", "start"}) != 0) {
      throw std::runtime_error("pg_ctl start failed: see " + log.string());
    }
    base_ = "host=" + directory_.string() + " port=5432 user=gl dbname=postgres";
  }

  std::string freshSchema() {
    const std::string schema = 't' + std::to_string(++schemas_);
    PGconn* c = PQconnectdb(base_.c_str());
    const bool connected = PQstatus(c) == CONNECTION_OK;
    PGresult* r = connected ? PQexec(c, ("CREATE SCHEMA " + schema).c_str()) : nullptr;
    const bool made = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    const std::string error = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    if (!made) throw std::runtime_error("cannot make a schema on the test cluster: " + error);
    return base_ + " options='-csearch_path=" + schema + "'";
  }

 private:
  fs::path directory_;
  std::string base_;
  int schemas_ = 0;
};

}  // namespace

std::optional<std::string> freshServerSchema(std::string& reason) {
  static const fs::path bin = serverBinaries();
  if (bin.empty()) {
    reason = "the PostgreSQL server programs (initdb, pg_ctl under " + serverVersions.string() +
             "/<version>/bin) are not installed; ./run installs the postgresql package";
    return std::nullopt;
  }
  static Cluster cluster(bin);
  return cluster.freshSchema();
}

}  // namespace gl::test
