// Data files that are not what they should be, refused before they cost time or memory: a
// FIFO or a device in place of a collection or a song (which would hold the start for good), a
// huge file (read whole before anything was checked), a picture whose header asks for
// gigabytes, a million empty records. Each runs in a child process with a deadline.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/png_io.h"
#include "media/component_stream.h"
#include "media/module_check.h"
#include "media/picture_collection.h"
#include "media/wave_collection.h"
#include "support/child_probe.h"

namespace velbrix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What a refusal may cost at most, against the gigabytes and tens of seconds it took before.
constexpr double kQuickSeconds = 1.0;
constexpr long kSmallGrowthKiB = 48 * 1024;

class DataFileLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("velbrix-limits-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  // Runs `load` in a child and checks that it ended quickly, without taking memory, and with a
  // message that contains `expected`; returns the message.
  static std::string Refusal(const std::string& what, const std::function<void()>& load,
                             const std::string& expected) {
    const testing::ProbeResult r = testing::Probe(20s, [&]() -> std::string {
      try {
        load();
      } catch (const GameError& e) {
        return e.what();
      }
      return "(no error)";
    });
    EXPECT_TRUE(r.Finished) << what << ": still running at the deadline";
    EXPECT_LT(r.Seconds, kQuickSeconds) << what;
    EXPECT_LT(r.PeakGrowthKiB, kSmallGrowthKiB) << what;
    EXPECT_NE(r.Output.find(expected), std::string::npos) << what << ": " << r.Output;
    return r.Output;
  }

  fs::path folder_;
};

// A file of `size` bytes that takes no room on the disk.
void Sparse(const std::string& path, off_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(ftruncate(fd, size), 0) << path;
  close(fd);
}

// A real PNG of width x height black pixels, one bit each: a few kilobytes however large its
// picture, made row by row.
std::vector<uint8_t> BlankPng(uint32_t width, uint32_t height) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto chunk = [&out](const char* type, const std::vector<uint8_t>& data) {
    for (int i = 3; i >= 0; --i)
      out.push_back(static_cast<uint8_t>(data.size() >> (8 * i)));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    for (int i = 3; i >= 0; --i)
      out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  };
  std::vector<uint8_t> header;
  for (uint32_t v : {width, height}) {
    for (int i = 3; i >= 0; --i)
      header.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  header.insert(header.end(), {1, 0, 0, 0, 0});  // 1-bit grey, no interlace
  chunk("IHDR", header);
  const std::vector<uint8_t> row(1 + (width + 7) / 8, 0);  // filter byte and pixels
  std::vector<uint8_t> idat, packed(1 << 16);
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  for (uint32_t y = 0; y <= height; ++y) {
    const bool last = y == height;
    z.next_in = const_cast<Bytef*>(row.data());
    z.avail_in = last ? 0 : static_cast<uInt>(row.size());
    do {
      z.next_out = packed.data();
      z.avail_out = static_cast<uInt>(packed.size());
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      idat.insert(idat.end(), packed.data(), packed.data() + packed.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  chunk("IDAT", idat);
  chunk("IEND", {});
  return out;
}

// A collection file of class `className` with one picture per PNG, then `empty` records
// without fields.
std::vector<uint8_t> CollectionFile(const std::string& className,
                                    const std::vector<std::vector<uint8_t>>& pngs,
                                    size_t empty = 0) {
  ComponentWriter w;
  w.WriteSignature();
  w.BeginObject(className, "");
  w.BeginCollection("List");
  for (const auto& png : pngs) {
    w.BeginItem();
    w.WriteString("Name", "Sheet");
    w.WriteBinary("Picture", png);
    w.EndItem();
  }
  for (size_t i = 0; i < empty; ++i) {
    w.BeginItem();
    w.EndItem();
  }
  w.EndCollection();
  w.EndObject();
  return WithResourceHeader("ANY", w.Bytes());
}

std::vector<uint8_t> PictureFile(const std::vector<std::vector<uint8_t>>& pngs) {
  return CollectionFile(TPictureCollection::kClassName, pngs);
}

TEST_F(DataFileLimits, HugeForeignAndSpecialFilesAreRefusedBeforeTheyAreRead) {
  const auto pictures = [](const std::string& path) { TPictureCollection().LoadFromFile(path); };
  const auto sounds = [](const std::string& path) { TWaveCollection().LoadFromFile(path); };
  const auto song = [](const std::string& path) { CheckSongFile(path); };
  const auto fifo = [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); };
  const auto zero = [](const std::string& path) { fs::create_symlink("/dev/zero", path); };
  struct Case {
    const char* what;
    std::function<void(const std::string&)> lay, load;
    std::string reason;
  } cases[] = {
      {"FIFO for pictures", fifo, pictures, "Not a regular file but a FIFO"},
      {"FIFO for sounds", fifo, sounds, "Not a regular file but a FIFO"},
      {"FIFO for a song", fifo, song, "Not a regular file but a FIFO"},
      {"/dev/zero for pictures", zero, pictures, "Not a regular file but a character device"},
      {"/dev/zero for a song", zero, song, "Not a regular file but a character device"},
      {"1 GiB of pictures", [](const std::string& p) { Sparse(p, off_t{1} << 30); }, pictures,
       "The file is 1073741824 bytes, larger than the 64 MiB a picture collection may be"},
      {"1 GiB of sounds", [](const std::string& p) { Sparse(p, off_t{1} << 30); }, sounds,
       "The file is 1073741824 bytes, larger than the 64 MiB a sound collection may be"},
      {"1 GiB of song", [](const std::string& p) { Sparse(p, off_t{1} << 30); }, song,
       "The file is 1073741824 bytes, larger than the 16 MiB a song may be"},
  };
  for (const Case& c : cases) {
    const std::string path = Path("file");
    fs::remove(path);
    c.lay(path);
    const std::string message = Refusal(
        c.what, [&] { c.load(path); }, c.reason);
    EXPECT_EQ(message.rfind("Cannot open file \"" + path + "\". ", 0), 0u) << c.what;
  }

  // Under the limit but wrong in its first bytes: refused before the rest is read.
  const std::string path = Path("zeros");
  Sparse(path, off_t{60} << 20);
  Refusal(
      "60 MiB of zeros for pictures", [&] { pictures(path); }, "Invalid stream format");
  Sparse(path, off_t{15} << 20);
  Refusal(
      "15 MiB of zeros for a song", [&] { song(path); },
      "Damaged file \"" + path + "\": no \"Extended Module\" signature");

  // A link to a collection is as good as the collection.
  TPictureCollection real;
  real.Add(TPictureCollectionItem{});
  real.SaveToFile(Path("real.dxg"));
  fs::create_symlink(Path("real.dxg"), Path("linked.dxg"));
  TPictureCollection linked;
  linked.LoadFromFile(Path("linked.dxg"));
  EXPECT_EQ(linked.Count(), 1);
}

TEST_F(DataFileLimits, PicturesAreMeasuredBeforeTheyAreDecoded) {
  // The largest picture allowed decodes; one pixel more in either way is refused from its
  // header, and so is one that asks for gigabytes (a PNG of 16384 x 16384 black pixels, a few
  // kilobytes).
  TPictureCollection edge;
  edge.LoadFromBytes(PictureFile({BlankPng(4096, 1024), BlankPng(1, 4096)}), "Edge.dxg");
  ASSERT_EQ(edge.Count(), 2);
  EXPECT_EQ(edge.Items(0).Picture.Width, 4096);
  EXPECT_EQ(edge.Items(0).Picture.Pixels.size(), 4096u * 1024);
  struct Case {
    const char* what;
    std::vector<std::vector<uint8_t>> pngs;
    std::string reason;
  } cases[] = {
      {"16384 x 16384",
       {BlankPng(16384, 16384)},
       "the picture of item 0 (\"Sheet\"): the picture is 16384 x 16384 pixels; a picture may be "
       "at most 4096 pixels wide and high and 4194304 pixels in all"},
      {"too wide", {BlankPng(4097, 1)}, "the picture is 4097 x 1 pixels"},
      {"too many pixels", {BlankPng(2049, 2048)}, "the picture is 2049 x 2048 pixels"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = PictureFile(c.pngs);
    const std::string message = Refusal(
        c.what, [&] { TPictureCollection().LoadFromBytes(bytes, "Res3.dxg"); }, c.reason);
    EXPECT_EQ(message.rfind("Damaged file \"Res3.dxg\": ", 0), 0u) << c.what << ": " << message;
  }
  // Each allowed on its own, together more than a collection may hold. (Where it fails is told
  // by reading the pictures before in file order, which takes a moment.)
  const std::string message = [] {
    try {
      TPictureCollection().LoadFromBytes(
          PictureFile(std::vector<std::vector<uint8_t>>(9, BlankPng(2048, 2048))), "Res3.dxg");
    } catch (const GameError& e) {
      return std::string(e.what());
    }
    return std::string("(no error)");
  }();
  EXPECT_EQ(message.rfind("Damaged file \"Res3.dxg\": the pictures up to item 8 (\"Sheet\") come "
                          "to 37748736 pixels, more than the 33554432 a collection may hold",
                          0),
            0u)
      << message;

  // The decoder on its own refuses the same, whoever calls it.
  const std::vector<uint8_t> huge = BlankPng(16384, 16384);
  RgbImage image;
  std::string error;
  EXPECT_FALSE(DecodePng(huge.data(), huge.size(), image, error));
  EXPECT_NE(error.find("16384 x 16384 pixels; a picture may be at most"), std::string::npos)
      << error;
}

TEST_F(DataFileLimits, AMillionEmptyRecordsAreRefusedQuickly) {
  const auto file = [](const char* className, size_t records) {
    return CollectionFile(className, {}, records);
  };
  TPictureCollection most;
  most.LoadFromBytes(file(TPictureCollection::kClassName, kMaxCollectionItems), "Res1.dxg");
  EXPECT_EQ(most.Count(), static_cast<int32_t>(kMaxCollectionItems));

  const std::vector<uint8_t> pictures = file(TPictureCollection::kClassName, 1000000);
  Refusal(
      "a million picture records",
      [&] { TPictureCollection().LoadFromBytes(pictures, "Res1.dxg"); },
      "Damaged file \"Res1.dxg\": more than the 1024 items a collection may hold");
  const std::vector<uint8_t> sounds = file(TWaveCollection::kClassName, 1000000);
  Refusal(
      "a million sound records", [&] { TWaveCollection().LoadFromBytes(sounds, "Sounds.dxw"); },
      "Damaged file \"Sounds.dxw\": more than the 1024 items a collection may hold");
}

}  // namespace
}  // namespace velbrix
