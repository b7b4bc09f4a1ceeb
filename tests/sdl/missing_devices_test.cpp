// The real game program on a machine that lacks a device: without a sound device it runs
// silent (and without a joystick, which these machines never have, as always); without a
// display it says so and ends with a failure status.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A working folder with the generated pictures, sounds and music, and no saves yet.
class GameFolder {
 public:
  GameFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() /
            ("velbrix-devices-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(path_);
    fs::create_directories(path_ / "Data");
    for (const char* sub : {"Res", "Music"})
      fs::create_directory_symlink(fs::path(VELBRIX_DATA_DIR) / "Data" / sub, path_ / "Data" / sub);
  }
  ~GameFolder() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The game started in `folder` with these SDL drivers; its standard error goes to a file.
pid_t StartGame(const fs::path& folder, const char* video, const char* audio) {
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    setenv("SDL_VIDEODRIVER", video, 1);
    setenv("SDL_AUDIODRIVER", audio, 1);
    if (!freopen((folder / "errors.txt").c_str(), "w", stderr)) _exit(126);
    execl(VELBRIX_GAME, VELBRIX_GAME, static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// Waits up to `seconds` for the program to end: its exit status, or -1 while it still runs.
int WaitForExit(pid_t child, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

std::string ReadText(const fs::path& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "r")) {
    char buf[512];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
      text.append(buf, n);
    std::fclose(f);
  }
  return text;
}

TEST(MissingDevices, WithoutASoundDeviceTheGameRunsSilentAndEndsNormally) {
  GameFolder folder;
  const pid_t game = StartGame(folder.Path(), "dummy", "no-such-driver");
  ASSERT_GT(game, 0);
  // Still running after start-up and a couple of seconds of menu.
  EXPECT_EQ(WaitForExit(game, 3), -1) << ReadText(folder.Path() / "errors.txt");
  // Ended as the system ends a program: it leaves as through the exit dialog.
  kill(game, SIGTERM);
  int status = WaitForExit(game, 30);
  if (status == -1) {
    kill(game, SIGKILL);
    status = WaitForExit(game, 5);
  }
  EXPECT_EQ(status, 0) << ReadText(folder.Path() / "errors.txt");
  EXPECT_TRUE(fs::exists(folder.Path() / "Data/Save/options")) << "the options are saved at exit";
}

TEST(MissingDevices, WithoutADisplayTheGameSaysSoAndFails) {
  GameFolder folder;
  const pid_t game = StartGame(folder.Path(), "no-such-driver", "dummy");
  ASSERT_GT(game, 0);
  const int status = WaitForExit(game, 30);
  const std::string errors = ReadText(folder.Path() / "errors.txt");
  EXPECT_EQ(status, 1) << errors;
  EXPECT_EQ(errors.rfind("Velbrix: cannot start the display: ", 0), 0u) << errors;
  EXPECT_FALSE(fs::exists(folder.Path() / "Data/Save")) << "nothing is written";
}

}  // namespace
