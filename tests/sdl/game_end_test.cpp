// The real game program at its edges: ended by the system from its error box, started with a
// window larger than the screen, and ended after its window changed size while the settings
// file was one it had refused to read.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of its own for the game: the generated data linked in when asked for, the saves
// empty at first.
class GameFolder {
 public:
  explicit GameFolder(bool withData) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() /
            ("velbrix-end-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(path_);
    fs::create_directories(path_ / "Data/Save");
    if (!withData) return;
    for (const char* sub : {"Res", "Music"})
      fs::create_directory_symlink(fs::path(VELBRIX_DATA_DIR) / "Data" / sub, path_ / "Data" / sub);
  }
  ~GameFolder() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }
  fs::path Settings() const { return path_ / "Data/Save/settings.ini"; }
  std::string Errors() const { return ReadText(path_ / "errors.txt"); }

 private:
  fs::path path_;
};

// A virtual X display of the given size, for as long as the object lives; none when Xvfb is
// missing.
class VirtualDisplay {
 public:
  VirtualDisplay(int width, int height) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    // A display number of its own, from this process's number, tried until one is free: tests
    // run side by side each start a server.
    for (int attempt = 0; attempt < 20 && display_.empty(); ++attempt)
      Start(":" + std::to_string(100 + (getpid() * 7 + attempt * 13) % 800), width, height);
  }
  ~VirtualDisplay() {
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }
  // ":N", or empty when there is no display.
  const std::string& Name() const { return display_; }

 private:
  void Start(const std::string& name, int width, int height) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string socket = "/tmp/.X11-unix/X" + name.substr(1);
    if (access(socket.c_str(), F_OK) == 0) return;  // another server's
    const pid_t server = fork();
    if (server == 0) {
      if (!freopen("/dev/null", "w", stderr)) _exit(126);
      execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
            "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    // Ready once its socket is there; a server that ended found the number taken.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
      if (waitpid(server, nullptr, WNOHANG) == server) return;
      if (access(socket.c_str(), F_OK) == 0) {
        server_ = server;
        display_ = name;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
  }

  pid_t server_ = -1;
  std::string display_;
};

// The game started in `folder` on `display` (empty: SDL's dummy video driver) with `args`; its
// standard error goes to errors.txt there.
pid_t StartGame(const GameFolder& folder, const std::string& display,
                const std::vector<std::string>& args) {
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.Path().c_str()) != 0) _exit(126);
    if (display.empty()) {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
    } else {
      setenv("SDL_VIDEODRIVER", "x11", 1);
      setenv("DISPLAY", display.c_str(), 1);
      // Under the leak checker: SDL's X11 driver loads D-Bus and input-method libraries that
      // keep memory to the end and are unloaded by then, so no suppression can name it. The
      // game's own leaks are checked where it runs on the dummy driver.
      if (const char* asan = std::getenv("ASAN_OPTIONS"))
        setenv("ASAN_OPTIONS", (std::string(asan) + ":detect_leaks=0").c_str(), 1);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!freopen("errors.txt", "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(126);
    std::vector<char*> argv{const_cast<char*>(VELBRIX_GAME)};
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(VELBRIX_GAME, argv.data());
    _exit(127);
  }
  return child;
}

// Waits up to `limit` for the game to end: its wait status, or -1 while it still runs.
int WaitForEnd(pid_t child, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

// Ends the game as the system does and waits for it; killed for good when it does not end.
int EndGame(pid_t child, int sig = SIGTERM) {
  kill(child, sig);
  const int status = WaitForEnd(child, std::chrono::seconds(20));
  if (status != -1) return status;
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return -1;
}

// Waits until `done` holds, for up to `limit`.
template <typename Done>
bool WaitUntil(std::chrono::seconds limit, Done done) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The processes `parent` has made.
std::vector<pid_t> Children(pid_t parent) {
  std::vector<pid_t> children;
  const std::string list =
      ReadText("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
  size_t at = 0;
  while (at < list.size()) {
    size_t used = 0;
    children.push_back(static_cast<pid_t>(std::stol(list.substr(at), &used)));
    at += used;
    while (at < list.size() && list[at] == ' ')
      ++at;
  }
  return children;
}

// The process has ended: gone, or a zombie nobody has reaped yet.
bool Gone(pid_t process) {
  const std::string stat = ReadText("/proc/" + std::to_string(process) + "/stat");
  const size_t name = stat.rfind(')');
  return name == std::string::npos || stat.compare(name, 3, ") Z") == 0;
}

// With no data, the game shows its error box and waits for the player; the quit signals still
// end it from there.
TEST(GameEnd, EachQuitSignalEndsTheGameFromItsErrorBox) {
  VirtualDisplay display(800, 600);
  if (display.Name().empty()) GTEST_SKIP() << "no Xvfb (package xvfb): no box to end the game from";
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    GameFolder folder(false);
    const pid_t game = StartGame(folder, display.Name(), {"--data", folder.Path().string()});
    ASSERT_GT(game, 0);
    // The message is written just before the box is shown.
    ASSERT_TRUE(WaitUntil(std::chrono::seconds(20), [&] {
      return folder.Errors().find("Cannot open file") != std::string::npos;
    })) << folder.Errors();
    ASSERT_EQ(WaitForEnd(game, std::chrono::seconds(1)), -1)
        << "the box did not wait for the player (X's core fonts, package xfonts-base, missing?)\n"
        << folder.Errors();
    // The box is a process of its own, which goes with the game.
    const std::vector<pid_t> box = Children(game);
    const int status = EndGame(game, sig);
    ASSERT_NE(status, -1) << "still running after the signal";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << folder.Errors();
    for (pid_t p : box)
      EXPECT_TRUE(WaitUntil(std::chrono::seconds(10), [&] { return Gone(p); })) << "the box stayed";
  }
}

// A settings file the game refused is left as it was, byte for byte, even when the player
// resized the window in the run; one it read takes the new size.
TEST(GameEnd, ARefusedSettingsFileIsNeverWrittenOver) {
  VirtualDisplay display(1024, 768);
  if (display.Name().empty()) GTEST_SKIP() << "no Xvfb (package xvfb): no window to resize";
  if (access("/usr/bin/xdotool", X_OK) != 0)
    GTEST_SKIP() << "no xdotool (package xdotool): nothing to resize the window with";
  std::string tooLarge = "window_width = 800\nwindow_height = 600\n";
  while (tooLarge.size() <= 64 * 1024)
    tooLarge += "# the player's own notes, at length\n";
  struct Case {
    const char* what;
    std::string file;
    bool kept;  // the file left byte for byte
  } const cases[] = {
      {"a file over the size limit", tooLarge, true},
      {"a file the game reads", "window_width = 800\nwindow_height = 600\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder folder(true);
    std::ofstream(folder.Settings(), std::ios::binary) << c.file;
    const pid_t game = StartGame(folder, display.Name(), {"--window"});
    ASSERT_GT(game, 0);
    // The window resized as a player drags its corner, once the menu is up; then the game is
    // ended as the system ends it, which saves as the exit does.
    const std::string resize = "DISPLAY=" + display.Name() +
                               " timeout 20 xdotool search --sync --onlyvisible --pid " +
                               std::to_string(game) + " --name '^Velbrix$' windowsize %@ 700 500";
    EXPECT_EQ(std::system(resize.c_str()), 0) << folder.Errors();
    EXPECT_EQ(WaitForEnd(game, std::chrono::seconds(1)), -1) << folder.Errors();
    const int status = EndGame(game);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << folder.Errors();
    const std::string after = ReadText(folder.Settings());
    if (c.kept) {
      EXPECT_TRUE(after == c.file) << "the refused file changed";
      EXPECT_NE(folder.Errors().find("the file is left as it is"), std::string::npos)
          << folder.Errors();
    } else {
      EXPECT_NE(after.find("window_width = 700\nwindow_height = 500\n"), std::string::npos)
          << after;
    }
  }
}

// A window size no screen can show is cut down to the largest screen's usable area, and the
// player is told the line and the range.
TEST(GameEnd, AWindowLargerThanTheScreenIsCutDownAndReported) {
  GameFolder folder(true);
  std::ofstream(folder.Settings()) << "# the player's\nwindow_width = 16384\nwindow_height = 700\n";
  // SDL's dummy video driver has one screen of 1024 x 768.
  const pid_t game = StartGame(folder, "", {"--window"});
  ASSERT_GT(game, 0);
  EXPECT_EQ(WaitForEnd(game, std::chrono::seconds(3)), -1) << folder.Errors();
  const int status = EndGame(game);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << folder.Errors();
  const std::string errors = folder.Errors();
  // The file as the game names it, below the folder it was started in.
  EXPECT_NE(
      errors.find("Data/Save/settings.ini:2: window_width 16384 is larger than the largest "
                  "screen can show: it may be 320 to 1024 here, and the window is 1024 x 700"),
      std::string::npos)
      << errors;
  EXPECT_EQ(errors.find("window_height"), std::string::npos) << errors;
  // The size the window had is what the game keeps.
  EXPECT_NE(ReadText(folder.Settings()).find("window_width = 1024\n"), std::string::npos);
}

}  // namespace
