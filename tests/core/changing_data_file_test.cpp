// A data file that changes while the game reads it: cut short, or written over in place as a
// plain copy does, it ends the start with the usual message and never with a signal; replaced by
// a rename, as packages are updated, it is read as it was.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/regular_file.h"
#include "support/child_probe.h"
#include "support/read_file.h"

namespace velbrix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ChangingDataFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(::testing::TempDir()) /
              ("velbrix-changing-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

// Writes `bytes` over the file at `path` in place: cut to nothing, then written again in pieces,
// as cp does.
void WriteInPlace(const fs::path& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(fd, 0);
  for (size_t at = 0; at < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + at, std::min<size_t>(64 << 10, bytes.size() - at));
    ASSERT_GT(n, 0);
    at += static_cast<size_t>(n);
  }
  close(fd);
}

// A file mapped, then changed, then read through to its end in a child process: whether the
// child lived to say what it read.
TEST_F(ChangingDataFile, AMappedFileCutShortReadsAsDamagedInsteadOfEndingTheProgram) {
  const fs::path file = folder_ / "data.bin";
  std::string bytes(4 << 20, '\0');
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(1 + i % 251);
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* read;  // what the child reads
  } const cases[] = {
      {"cut short to half", [&] { fs::resize_file(file, bytes.size() / 2); }, "damaged"},
      {"cut to nothing", [&] { fs::resize_file(file, 0); }, "damaged"},
      {"written over in place with other bytes, and not yet to its end",
       [&] { WriteInPlace(file, std::string(bytes.size() / 4, 'x')); }, "damaged"},
      {"replaced by a rename",
       [&] {
         std::ofstream(folder_ / "new.bin", std::ios::binary) << "another file";
         fs::rename(folder_ / "new.bin", file);
       },
       "as it was"},
  };
  for (const Case& c : cases) {
    std::ofstream(file, std::ios::binary) << bytes;
    const auto r = velbrix::testing::Probe(20s, [&] {
      FileBytes mapped =
          MapDataFile(file.string(), 64 << 20, "a test file", 0, [](std::span<const uint8_t>) {});
      c.change();
      // Every byte read, as a reader of the whole file does, then compared.
      const std::span<const uint8_t> read = mapped.Bytes();
      const std::string copy(read.begin(), read.end());
      const bool same = copy == bytes;
      return std::string(mapped.Damaged() ? "damaged" : same ? "as it was" : "other bytes");
    });
    ASSERT_TRUE(r.Finished) << c.what << ": the child died\n" << r.Errors;
    EXPECT_EQ(r.Output, c.read) << c.what;
  }
}

// A fault the guard does not own still ends the program as it always did.
TEST_F(ChangingDataFile, OtherBusErrorsStillEndTheProgram) {
  const fs::path file = folder_ / "data.bin";
  std::ofstream(file, std::ios::binary) << std::string(1 << 20, 'a');
  const pid_t child = fork();
  if (child == 0) {
    // A mapping of the game's own, guarded, beside one that is not.
    const FileBytes guarded =
        MapDataFile(file.string(), 64 << 20, "a test file", 0, [](std::span<const uint8_t>) {});
    const int fd = open(file.c_str(), O_RDONLY);
    auto* plain =
        static_cast<volatile const uint8_t*>(mmap(nullptr, 1 << 20, PROT_READ, MAP_PRIVATE, fd, 0));
    fs::resize_file(file, 0);
    _exit(plain[(1 << 20) - 1] == 'a' ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Ended by the signal, or by a sanitizer that caught it and reported it.
  EXPECT_TRUE(WIFSIGNALED(status) ? WTERMSIG(status) == SIGBUS : WEXITSTATUS(status) != 0)
      << "the read went on";
}

// The real runner started again and again while its race pictures are cut short, written over
// in place or replaced at a random moment of its start: each start ends normally or names the
// damaged file and ends with status 1, and none is ended by a signal.
TEST_F(ChangingDataFile, StartsWhileACollectionChangesEndWithTheMessageNeverASignal) {
  const fs::path data = folder_ / "Data";
  fs::create_directories(data / "Res");
  const fs::path built = fs::path(VELBRIX_DATA_DIR) / "Data";
  fs::create_directory_symlink(built / "Music", data / "Music");
  for (const char* name : {"Res1.dxg", "Sounds.dxw"})
    fs::create_symlink(built / "Res" / name, data / "Res" / name);
  const fs::path changing = data / "Res/Res3.dxg";
  const std::string original = velbrix::testing::ReadFile(built / "Res/Res3.dxg");
  ASSERT_GT(original.size(), 1u << 20);

  // One start of the runner; its status as the shell reports it, and its standard error.
  const fs::path errors = folder_ / "errors.txt";
  const auto start = [&] {
    const pid_t child = fork();
    if (child == 0) {
      if (!freopen(errors.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(126);
      // The race's pictures are read by the second frame.
      execl(VELBRIX_RUNNER, VELBRIX_RUNNER, "--data", folder_.c_str(), "--frames", "2",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    return child;
  };
  const auto finish = [](pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  };

  // How long an untouched start takes: the changes fall within it.
  std::ofstream(changing, std::ios::binary) << original;
  const auto before = std::chrono::steady_clock::now();
  const int clean = finish(start());
  const auto startTime = std::chrono::steady_clock::now() - before;
  ASSERT_TRUE(WIFEXITED(clean) && WEXITSTATUS(clean) == 0) << velbrix::testing::ReadFile(errors);

  std::mt19937 random(20261214);
  int normal = 0, damaged = 0;
  for (int run = 0; run < 60; ++run) {
    std::ofstream(changing, std::ios::binary | std::ios::trunc) << original;
    const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(startTime) *
                       std::uniform_real_distribution<double>(0, 1)(random);
    const pid_t child = start();
    std::this_thread::sleep_for(delay);
    const int how = run % 3;
    if (how == 0) {
      fs::resize_file(changing, std::uniform_int_distribution<size_t>(0, original.size())(random));
    } else if (how == 1) {
      WriteInPlace(changing, original);
    } else {
      std::ofstream(folder_ / "Res3.new", std::ios::binary) << original;
      fs::rename(folder_ / "Res3.new", changing);
    }
    const int status = finish(child);
    const std::string said = velbrix::testing::ReadFile(errors);
    SCOPED_TRACE("run " + std::to_string(run) + ", " + std::to_string(delay.count()) + " us:\n" +
                 said);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    if (how == 2) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << "a file replaced by a rename";
    }
    if (WEXITSTATUS(status) == 0) {
      ++normal;
      continue;
    }
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // The file named, or, cut before its first bytes, the collection's own word for a file of
    // another kind.
    EXPECT_TRUE(said.find(changing.string()) != std::string::npos ||
                said.find("Invalid stream format") != std::string::npos);
    ++damaged;
  }
  // Some starts were caught while they read the file, or the test did not test anything.
  EXPECT_GT(damaged, 0);
  EXPECT_GT(normal, 0);
}

}  // namespace
}  // namespace velbrix
