// The start-up check of the songs: whole modules pass, and every kind of damage, a cut
// anywhere included, is refused with the message of a broken data file.

#include "media/module_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/errors.h"
#include "media/xm_writer.h"
#include "support/tiny_xm.h"

namespace velbrix {
namespace {

namespace fs = std::filesystem;

// One pattern of two rows on two channels (a note with its instrument and volume, then a key
// off) and one instrument with a looped sample of eight points.
std::vector<uint8_t> SmallModule() {
  // SmallModule builds the song in memory and writes it with WriteXm. The byte offsets below are
  // fixed to exactly this layout, so any change here moves them.
  XmModule m;
  m.Channels = 2;
  m.Orders = {0};
  XmPattern p;
  p.Rows = 2;
  // There are rows times channels cells, 2 × 2 = 4, laid out row by row. Cell 0 is row 0 channel 0
  // and cell 2 is row 1 channel 0, while cells 1 and 3 stay empty.
  p.Cells.resize(4);
  p.Cells[0] = XmCell{kXmMiddleNote, 1, 0x40, 0, 0};
  p.Cells[2] = XmCell{kXmKeyOff, 0, 0, 0, 0};
  m.Patterns.push_back(p);
  XmInstrument ins;
  XmSample s;
  s.Data = {0, 1000, 2000, 1000, 0, -1000, -2000, -1000};
  s.LoopStart = 2;
  s.LoopLength = 4;
  ins.Samples.push_back(s);
  m.Instruments.push_back(ins);
  return WriteXm(m);
}

// Where the parts of SmallModule lie.
constexpr size_t kOrders = 80;
// These are byte offsets into the written module. The damage test asserts the two bytes at kCells
// before relying on them, so a shifted layout fails there first.
constexpr size_t kPattern = 60 + 276;
// The four cells take 4 + 1 + 2 + 1 = 8 bytes. That is why kSampleHeader and the inserted surplus
// byte both start 8 past kCells.
constexpr size_t kCells = kPattern + 9;  // 0x87 note instrument volume, 0x80, 0x81 97, 0x80
constexpr size_t kSampleHeader = kCells + 8 + 263;

// Refusal returns the GameError message, or an empty string when CheckModule accepts the bytes.
// Any other exception escapes and fails the test.
std::string Refusal(const std::vector<uint8_t>& bytes) {
  try {
    CheckModule(bytes, "Data/Music/Song.xm");
  } catch (const GameError& e) {
    return e.what();
  }
  return "";
}

// The shipped Menu and Race songs are checked too. The size assertion makes a missing or short
// file fail with the song's name instead of as an unexplained refusal.
TEST(ModuleCheck, WholeModulesPass) {
  EXPECT_EQ(Refusal(SmallModule()), "");
  EXPECT_EQ(Refusal(testing::TinyXm(3)), "");
  for (const char* song : {"Data/Music/Menu.xm", "Data/Music/Race.xm"}) {
    std::ifstream in(fs::path(VELBRIX_DATA_DIR) / song, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 1000u) << song;
    EXPECT_EQ(Refusal(bytes), "") << song;
  }
}

TEST(ModuleCheck, DamageIsRefusedWithTheFileAndTheReason) {
  const std::vector<uint8_t> whole = SmallModule();
  ASSERT_EQ(whole[kCells], 0x87);
  ASSERT_EQ(whole[kCells + 1], kXmMiddleNote);
  // with copies the whole module and overwrites bytes starting at at, so the size stays the same.
  auto with = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> damaged = whole;
    for (size_t i = 0; i < bytes.size(); ++i)
      damaged[at + i] = bytes[i];
    return damaged;
  };
  // The byte at kPattern + 7 is raised to 9 so that the pattern counts the inserted byte. The four
  // cells still decode from the first 8 bytes, which leaves one byte over rather than a size
  // mismatch.
  std::vector<uint8_t> longer = whole;
  longer.insert(longer.begin() + kCells + 8, 0x80);  // a cell too many
  longer[kPattern + 7] = 9;
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"signature", with(0, {'e'}), "no \"Extended Module\" signature (at byte 0)"},
      {"version", with(58, {0x03, 0x01}), "format version 259 is unknown"},
      {"no channels", with(68, {0, 0}), "0 channels"},
      {"order past the patterns", with(kOrders, {1}), "order entry 0 names missing pattern 1"},
      {"pattern header", with(kPattern + 4, {1}), "pattern 0 has a broken header"},
      {"note out of range", with(kCells + 1, {98}), "pattern 0 has note 98"},
      {"missing instrument", with(kCells + 2, {2}), "pattern 0 uses missing instrument 2"},
      {"cells past the pattern", with(kPattern + 7, {6}), "pattern 0 has a cell past its end"},
      {"data past the cells", longer, "pattern 0 holds more data than its cells"},
      {"sample longer than the file", with(kSampleHeader, {0, 0, 1, 0}),
       "instrument 1's sample data runs past the end of the data"},
      {"loop past the sample", with(kSampleHeader + 4, {14}), "instrument 1 sample 0 loops past"},
      {"sample volume", with(kSampleHeader + 12, {65}), "instrument 1 sample 0 has a broken"},
  };
  // Each refusal must begin with the file's prefix and hold the case's reason somewhere after it.
  for (const auto& c : cases) {
    const std::string refusal = Refusal(c.bytes);
    EXPECT_EQ(refusal.rfind("Damaged file \"Data/Music/Song.xm\": ", 0), 0u)
        << c.what << ": " << refusal;
    EXPECT_NE(refusal.find(c.reason), std::string::npos) << c.what << ": " << refusal;
  }
  // A cut anywhere leaves something missing.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    // Every shorter prefix, including the empty one, must be refused as damaged.
    const std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(cut));
    EXPECT_EQ(Refusal(part).rfind("Damaged file \"Data/Music/Song.xm\": ", 0), 0u) << cut;
  }
}

// A missing song passes and a whole one passes. A song cut by 3 bytes is refused as damaged, and a
// folder in its place is refused as a file that cannot be opened.
TEST(ModuleCheck, SongFilesAreCheckedWhenTheyExist) {
  const fs::path folder = fs::temp_directory_path() / ("velbrix-songs-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string path = (folder / "Menu.xm").string();
  EXPECT_NO_THROW(CheckSongFile(path)) << "a missing song is no error";
  testing::WriteBytes(path, SmallModule());
  EXPECT_NO_THROW(CheckSongFile(path));
  std::vector<uint8_t> cut = SmallModule();
  cut.resize(cut.size() - 3);
  testing::WriteBytes(path, cut);
  try {
    CheckSongFile(path);
    ADD_FAILURE() << "a cut song passed";
  } catch (const GameError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Damaged file \"" + path + "\": ", 0), 0u) << e.what();
  }
  fs::remove(path);
  // The folder exists but is not a regular file, so it is refused on opening instead of being
  // passed over like a missing song.
  fs::create_directories(path);  // a folder where the song should be
  try {
    CheckSongFile(path);
    ADD_FAILURE() << "a folder passed as a song";
  } catch (const GameError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Cannot open file \"" + path + "\". ", 0), 0u)
        << e.what();
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace velbrix
