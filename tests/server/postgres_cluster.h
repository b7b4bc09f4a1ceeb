/*
 * Sets up a private PostgreSQL server for tests and takes it down again. The constructor finds the
 * newest listed server binaries, makes a folder named by the process id, initialises a data
 * directory, picks a free loopback port and starts the server. A failure at any step is not
 * thrown: its reason goes into why_, which tests read through WhyNot to skip. Start and Stop can
 * be called again to restart the same cluster on the same port. The destructor stops it and
 * deletes the folder. Every command goes through prefix_, so as root each one runs as nobody.
 */
#pragma once

// A throw-away PostgreSQL cluster in a temporary folder on a private port of 127.0.0.1, made
// with Debian's initdb and pg_ctl. PostgreSQL refuses to run as root, so as root the cluster
// belongs to the user "nobody".

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/command_output.h"

namespace velbrix::testing {

class PostgresCluster {
 public:
  PostgresCluster() {
    namespace fs = std::filesystem;
    // Versions are tried newest first, and the first that has initdb is used.
    for (const auto& version : {"17", "16", "15", "14", "13"}) {
      const fs::path bin = fs::path("/usr/lib/postgresql") / version / "bin";
      if (fs::exists(bin / "initdb")) {
        bin_ = bin.string();
        break;
      }
    }
    // Returns with folder_ still empty, so nothing is created on disk.
    if (bin_.empty()) {
      why_ = "PostgreSQL's initdb is not installed (Debian package postgresql)";
      return;
    }
    folder_ = fs::path("/tmp") / ("velbrix-pg-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // As root, the folder is handed to nobody so that the commands run under runuser can write the
    // data directory inside it.
    if (getuid() == 0) {
      prefix_ = "runuser -u nobody -- ";
      RunCommand("chown nobody " + folder_.string());
    }
    // The port is chosen before initdb and is reused by each later Start, so Url stays the same
    // across a restart.
    port_ = FreePort();
    // With trust authentication, the user postgres connects through Url without a password.
    const auto init = RunCommand(prefix_ + bin_ + "/initdb -D " + Data() +
                                 " -U postgres --auth=trust --no-sync -E UTF8 2>&1");
    if (WEXITSTATUS(init.WaitStatus) != 0) {
      why_ = "initdb failed: " + init.Output;
      return;
    }
    if (!Start()) why_ = "the cluster did not start: " + log_;
  }
  ~PostgresCluster() {
    // bin_ is empty only when no initdb was found, and then no folder or cluster exists; after a
    // failed initdb or start, the stop is still tried and the folder removed.
    if (!why_.empty() && bin_.empty()) return;
    RunCommand(prefix_ + bin_ + "/pg_ctl -D " + Data() + " -m immediate stop >/dev/null 2>&1");
    std::filesystem::remove_all(folder_);
  }
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  // Empty when the cluster runs; otherwise why it does not.
  const std::string& WhyNot() const { return why_; }
  std::string Url() const {
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/postgres";
  }

  // -w makes pg_ctl wait, up to 30 s, until the server accepts connections. -k puts the Unix
  // socket in the test's folder, and the server listens only on 127.0.0.1. pg_ctl's output is kept
  // for the reason given when the start fails.
  bool Start() {
    const auto r =
        RunCommand(prefix_ + bin_ + "/pg_ctl -D " + Data() + " -w -t 30 -l " +
                   (folder_ / "log").string() + " -o \"-p " + std::to_string(port_) + " -k " +
                   folder_.string() + " -c listen_addresses=127.0.0.1 -c fsync=off\" start 2>&1");
    log_ = r.Output;
    return WEXITSTATUS(r.WaitStatus) == 0;
  }
  bool Stop() {
    return WEXITSTATUS(RunCommand(prefix_ + bin_ + "/pg_ctl -D " + Data() + " -w -m fast stop 2>&1")
                           .WaitStatus) == 0;
  }

 private:
  std::string Data() const { return (folder_ / "data").string(); }

  // Binding to port 0 lets the system choose an unused port, which getsockname then reads back
  // before the socket is closed.
  static int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
  }

  std::string bin_, prefix_, why_, log_;
  std::filesystem::path folder_;
  int port_ = 0;
};

}  // namespace velbrix::testing
