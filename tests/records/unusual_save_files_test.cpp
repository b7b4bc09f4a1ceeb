// Save files that are no save files: a FIFO (which held the start for good), /dev/zero linked
// in (a line without end), a huge sparse file of one endless line. Each is refused at once,
// named on standard error and read as a missing file, while the other save file is read as
// usual; the largest file the game can write is still read whole.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "records/records_fixture.h"
#include "records/save_file.h"
#include "support/child_probe.h"

namespace velbrix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class UnusualSaveFilesTest : public testing::FreshFolderFixture {};

void Sparse(const std::string& path, off_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(ftruncate(fd, size), 0) << path;
  close(fd);
}

TEST_F(UnusualSaveFilesTest, AreRefusedAtOnceAndNamedWhileTheOtherFileIsRead) {
  const std::string tableFile = "Keeper\r\n9000\r\n0\r\n0\r\n";
  const std::string options = "0\r\n0\r\n1\r\nmine\r\ncheck\r\n";
  struct Case {
    const char* what;
    const char* file;  // the one that is replaced
    std::function<void(const std::string&)> lay;
    std::string warning;  // after the file's name
  } cases[] = {
      {"FIFO for the table", "Data/Save/hs",
       [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       "not a regular file but a FIFO; using the defaults"},
      {"FIFO for the options", "Data/Save/options",
       [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       "not a regular file but a FIFO; using the defaults"},
      {"/dev/zero for the table", "Data/Save/hs",
       [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
       "not a regular file but a character device; using the defaults"},
      {"64 MiB without a line end", "Data/Save/hs",
       [](const std::string& p) { Sparse(p, off_t{64} << 20); },
       "the file is 67108864 bytes, larger than the 64 KiB a save file may "
       "be; using the defaults"},
      {"one byte too many", "Data/Save/options",
       [&](const std::string& p) {
         WriteFile(p, options + std::string(kMaxSaveFileSize + 1 - options.size(), 'x'));
       },
       "the file is 65537 bytes, larger than the 64 KiB a save file "
       "may be; using the defaults"},
  };
  for (const Case& c : cases) {
    fs::remove_all(At("Data/Save"));
    WriteFile("Data/Save/hs", tableFile);
    WriteFile("Data/Save/options", options);
    fs::remove(At(c.file));
    c.lay(At(c.file));
    const testing::ProbeResult r = testing::Probe(20s, [&] {
      Form().LoadHighScores();
      Form().LoadOptions();
      return State().HighScores[1].Name + " " + std::to_string(State().HighScores[1].Score) +
             ", music " + std::to_string(State().MusicOn) + ", " + State().AddText;
    });
    ASSERT_TRUE(r.Finished) << c.what << ": still reading at the deadline";
    EXPECT_LT(r.Seconds, 1.0) << c.what;
    EXPECT_LT(r.PeakGrowthKiB, 16 * 1024) << c.what;
    const bool table = std::string(c.file) == "Data/Save/hs";
    EXPECT_EQ(r.Output, table ? "ANONYMOUS 5000, music 0, mine" : "Keeper 9000, music 1, _______")
        << c.what;
    EXPECT_EQ(r.Errors, "velbrix: " + At(c.file) + ": " + c.warning + "\n") << c.what;
    // Reading wrote nothing: the file that was good is as it was.
    EXPECT_EQ(ReadFile(table ? "Data/Save/options" : "Data/Save/hs"), table ? options : tableFile)
        << c.what;
  }
}

TEST_F(UnusualSaveFilesTest, TheLargestTableTheGameCanHoldIsReadWhole) {
  // Forty lines of the longest value a line may hold: the numbers with blanks after them.
  const std::string name(kMaxSaveLineLength, 'n');
  const std::string number = "7" + std::string(kMaxSaveLineLength - 1, ' ');
  std::string file;
  for (int i = 0; i < 10; ++i)
    file += name + "\r\n" + number + "\r\n" + number + "\r\n" + number + "\r\n";
  ASSERT_LE(file.size(), kMaxSaveFileSize);
  WriteFile("Data/Save/hs", file);
  ::testing::internal::CaptureStderr();
  Form().LoadHighScores();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(State().HighScores[10].Name, name);
  EXPECT_EQ(State().HighScores[10].Reserved2, 7);
}

}  // namespace
}  // namespace velbrix
