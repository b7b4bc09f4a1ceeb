// The collection files: writing and reading back both kinds, the reader's tolerance for the
// other ways a value may be written, and its messages for missing, foreign and damaged files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/png_io.h"
#include "media/component_stream.h"
#include "media/picture_collection.h"
#include "media/wave_collection.h"
#include "media/wave_file.h"

namespace velbrix {
namespace {

namespace fs = std::filesystem;

// Makes a scratch folder under the system temp directory and deletes it, with everything in it,
// when the test ends. The process id and the running test's name are both part of the folder name,
// so separate test processes and separate tests never share a folder. It reads the current test's
// info, so it is built inside a test body.
class TempFolder {
 public:
  TempFolder() {
    path_ = fs::temp_directory_path() /
            ("velbrix-media-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(path_);
  }
  ~TempFolder() {
    // The error_code overload keeps the destructor from throwing when removal fails; a leftover
    // folder is simply left behind.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // Only joins the name to the folder and creates nothing. So File("Data/Res/Nope.dxg") names a
  // path whose folders do not exist, and File("") names the folder itself.
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// Replaces the file's contents with exactly these bytes, in binary mode so no byte is translated.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Returns the text of a GameError thrown by f, or "(no error)" when f returns normally. Any other
// exception type passes through, so the test fails instead of comparing messages.
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const GameError& e) {
    return e.what();
  }
  return "(no error)";
}

// Fills each pixel from its index times a fixed odd multiplier plus the seed, wrapping in 32 bits
// and keeping the low 24. Neighbouring pixels and different seeds therefore differ. For example,
// seed 1 gives 0x000001 at index 0.
RgbImage Picture(int width, int height, uint32_t seed) {
  RgbImage image;
  image.Width = width;
  image.Height = height;
  for (int i = 0; i < width * height; ++i) {
    image.Pixels.push_back((static_cast<uint32_t>(i) * 2654435761u + seed) & 0xFFFFFF);
  }
  return image;
}

// `bytes` counts sample bytes, not frames. Each byte is i*37+5 cut to 8 bits, so index 7 gives
// 264, stored as 8.
WaveData Wave(int32_t rate, int32_t channels, int32_t bits, size_t bytes) {
  WaveData wave;
  wave.SampleRate = rate;
  wave.Channels = channels;
  wave.BitsPerSample = bits;
  for (size_t i = 0; i < bytes; ++i)
    wave.Samples.push_back(static_cast<uint8_t>(i * 37 + 5));
  return wave;
}

// Four items chosen to exercise the writer. One name is too long for a one-byte length. Pattern
// values need int8 (40, -5), int16 (300) and int32 (100000) tags. TransparentColor is -1, one item
// has no picture, and one name repeats another apart from letter case.
TPictureCollection SamplePictures() {
  TPictureCollection c;
  TPictureCollectionItem a;
  a.Name = "ExplosionBig";
  a.Picture = Picture(124, 63, 1);
  a.PatternWidth = 40;
  a.PatternHeight = 30;
  a.SkipWidth = 2;
  a.SkipHeight = 3;
  a.SystemMemory = true;
  a.Transparent = false;
  a.TransparentColor = 0x00FF00FF;
  c.Add(a);
  TPictureCollectionItem b;
  b.Name = std::string(300, 'n');  // too long for a short string
  b.Picture = Picture(3, 2, 7);
  b.PatternWidth = 100000;
  b.PatternHeight = -5;
  b.SkipWidth = 300;
  b.TransparentColor = -1;
  c.Add(b);
  // With no picture, this item yields a pattern count of 0 after loading.
  TPictureCollectionItem empty;  // no picture at all
  empty.Name = "Nothing";
  c.Add(empty);
  // Equal to item 0 when letter case is ignored, so the lookup after loading shows which of the
  // two wins.
  TPictureCollectionItem again;
  again.Name = "EXPLOSIONBIG";
  again.Picture = Picture(1, 1, 9);
  c.Add(again);
  return c;
}

// One looped 16-bit mono wave, one 8-bit wave with an odd byte count and a MaxPlayingCount of 300,
// which needs an int16, and one stereo wave.
TWaveCollection SampleWaves() {
  TWaveCollection c;
  TWaveCollectionItem engine;
  engine.Name = "Engine";
  engine.Looped = true;
  engine.Wave = Wave(22050, 1, 16, 2000);
  c.Add(std::move(engine));
  TWaveCollectionItem tick;
  tick.Name = "Tick";
  tick.MaxPlayingCount = 300;
  tick.Wave = Wave(11025, 1, 8, 101);  // odd: the data chunk gets a pad byte
  c.Add(std::move(tick));
  TWaveCollectionItem stereo;
  stereo.Name = "Finish";
  stereo.MaxPlayingCount = 2;
  stereo.Wave = Wave(44100, 2, 16, 64);
  c.Add(std::move(stereo));
  return c;
}

// Compares the two collections field by field in order. A count mismatch stops only this helper,
// not the calling test.
void ExpectSamePictures(TPictureCollection& got, TPictureCollection& want) {
  ASSERT_EQ(got.Count(), want.Count());
  for (int32_t i = 0; i < want.Count(); ++i) {
    const TPictureCollectionItem& a = got.Items(i);
    const TPictureCollectionItem& b = want.Items(i);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.PatternHeight, b.PatternHeight);
    EXPECT_EQ(a.PatternWidth, b.PatternWidth);
    EXPECT_EQ(a.Picture.Width, b.Picture.Width);
    EXPECT_EQ(a.Picture.Height, b.Picture.Height);
    EXPECT_EQ(a.Picture.Pixels, b.Picture.Pixels);
    EXPECT_EQ(a.SkipHeight, b.SkipHeight);
    EXPECT_EQ(a.SkipWidth, b.SkipWidth);
    EXPECT_EQ(a.SystemMemory, b.SystemMemory);
    EXPECT_EQ(a.Transparent, b.Transparent);
    EXPECT_EQ(a.TransparentColor, b.TransparentColor);
  }
}

// ---------------------------------------------------------------------------------------------

TEST(CollectionFile, PicturesSurviveSavingAndLoading) {
  TempFolder folder;
  const std::string path = folder.File("Res3.dxg");
  TPictureCollection saved = SamplePictures();
  // The directory count below shows that saving leaves no temporary or backup file beside the
  // target.
  saved.SaveToFile(path);
  // Nothing but the file is left beside it.
  EXPECT_EQ(
      std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator{}),
      1);

  TPictureCollection loaded;
  // This leftover item would make the counts differ if loading appended instead of replacing the
  // contents.
  loaded.Add(TPictureCollectionItem{});  // emptied first
  loaded.LoadFromFile(path);
  ExpectSamePictures(loaded, saved);
  // A case-insensitive lookup of the repeated name returns item 3, not item 0.
  EXPECT_EQ(&FindImage(loaded, "explosionbig"), &loaded.Items(3));  // the later of equal names
  EXPECT_EQ(FindImage(loaded, "nothing").PatternCount(), 0);
}

TEST(CollectionFile, WavesSurviveSavingAndLoading) {
  TempFolder folder;
  const std::string path = folder.File("Sounds.dxw");
  TWaveCollection saved = SampleWaves();
  saved.SaveToFile(path);
  TWaveCollection loaded;
  loaded.LoadFromFile(path);
  ASSERT_EQ(loaded.Count(), saved.Count());
  for (int32_t i = 0; i < saved.Count(); ++i) {
    const TWaveCollectionItem& a = loaded.Items(i);
    const TWaveCollectionItem& b = saved.Items(i);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Looped, b.Looped);
    EXPECT_EQ(a.MaxPlayingCount, b.MaxPlayingCount);
    EXPECT_EQ(a.Wave.SampleRate, b.Wave.SampleRate);
    EXPECT_EQ(a.Wave.Channels, b.Wave.Channels);
    EXPECT_EQ(a.Wave.BitsPerSample, b.Wave.BitsPerSample);
    EXPECT_EQ(a.Wave.Samples, b.Wave.Samples);
  }
  // The 101 bytes come back without the pad byte the writer adds to even out the data chunk.
  EXPECT_TRUE(FindSound(loaded, "TICK").Wave.Samples.size() == 101);
}

TEST(CollectionFile, WritesTheHeaderAndTheSmallestIntegerTags) {
  // Layout checked here: byte 0xFF, version 10 as two little-endian bytes, the upper-case class
  // name ending in NUL, then six bytes, then "TPF0" and the class name as a length-prefixed
  // string. The name is 27 characters, so "TPF0" sits at 3+28+6 = 37 and the prefixed name at 41.
  const std::vector<uint8_t> bytes = SamplePictures().SaveToBytes();
  const std::string text(bytes.begin(), bytes.end());
  const std::string name = "TPICTURECOLLECTIONCOMPONENT";
  ASSERT_GT(bytes.size(), name.size() + 14);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 10);
  EXPECT_EQ(bytes[2], 0);
  EXPECT_EQ(text.substr(3, name.size() + 1), name + '\0');
  EXPECT_EQ(text.substr(name.size() + 10, 4), "TPF0");
  EXPECT_EQ(text.substr(name.size() + 14, 28), "\x1bTPictureCollectionComponent");

  // Builds one property as it appears in the stream: name length byte, name, then the tag byte and
  // the value bytes given.
  const auto property = [](const std::string& field, std::vector<uint8_t> value) {
    std::string s(1, static_cast<char>(field.size()));
    s += field;
    s.append(value.begin(), value.end());
    return s;
  };
  // Values are little-endian and use the smallest fitting tag. For example, 300 = 0x012C becomes
  // tag 3 with 2C 01, and 100000 = 0x186A0 becomes tag 4 with A0 86 01 00. The 300-byte name takes
  // tag 12 with a four-byte length.
  const std::string expected[] = {
      property("List", {14, 1}),                        // a collection, first record
      property("PatternWidth", {2, 40}),                // int8
      property("PatternHeight", {2, 0xFB}),             // -5 still int8
      property("SkipWidth", {3, 0x2C, 0x01}),           // 300: int16
      property("PatternWidth", {4, 0xA0, 0x86, 1, 0}),  // 100000: int32
      property("TransparentColor", {2, 0xFF}),          // -1
      property("SystemMemory", {9}),                    // true
      property("Transparent", {8}),                     // false
      property("Name", {12, 0x2C, 0x01, 0, 0}),         // a long string
  };
  // Each property only has to occur somewhere in the file; the order between items is not checked.
  for (const std::string& e : expected) {
    EXPECT_NE(text.find(e), std::string::npos) << e;
  }
}

// A loaded item gets a surface only while the display is up, that is, after Restore and before
// Finalize. This holds for LoadFromFile and for Add alike.
TEST(CollectionFile, ItemsGetSurfacesAndBuffersWhenTheDeviceIsAlreadyUp) {
  TempFolder folder;
  const std::string path = folder.File("Res1.dxg");
  SamplePictures().SaveToFile(path);

  TPictureCollection images;
  images.LoadFromFile(path);
  EXPECT_FALSE(images.Items(0).HasSurface());
  images.Restore();
  EXPECT_TRUE(images.Items(0).HasSurface());
  images.LoadFromFile(path);  // the display is up: surfaces at once
  EXPECT_TRUE(images.Items(0).HasSurface());
  images.Add(SamplePictures().Items(1));
  EXPECT_TRUE(images.Items(images.Count() - 1).HasSurface());
  // After Finalize the items lose their surfaces, and a later load does not bring them back until
  // Restore is called again.
  images.Finalize();
  EXPECT_FALSE(images.Items(0).HasSurface());
  images.LoadFromFile(path);
  EXPECT_FALSE(images.Items(0).HasSurface());
}

// ---------------------------------------------------------------------------------------------

TEST(CollectionFile, MissingFileNamesThePathAndTheReason) {
  TempFolder folder;
  const std::string missing = folder.File("Data/Res/Nope.dxg");
  // The message carries the quoted path and the system's text for the errno that opening the file
  // set.
  EXPECT_EQ(MessageOf([&] { TPictureCollection().LoadFromFile(missing); }),
            "Cannot open file \"" + missing + "\". " + std::strerror(ENOENT));
  EXPECT_EQ(MessageOf([&] { TWaveCollection().LoadFromFile(missing); }),
            "Cannot open file \"" + missing + "\". " + std::strerror(ENOENT));
  const std::string folderPath = folder.File("");
  // Opening a folder is also refused, but only the start of the message is compared, because the
  // system's reason for that case is not fixed here. rfind(prefix, 0) == 0 checks that the message
  // starts with prefix.
  EXPECT_EQ(MessageOf([&] {
              TPictureCollection().LoadFromFile(folderPath);
            }).rfind("Cannot open file \"" + folderPath + "\". ", 0),
            0u);
}

TEST(CollectionFile, WrongHeaderIsAnInvalidStream) {
  TempFolder folder;
  const std::string path = folder.File("bad.dxg");
  std::vector<uint8_t> good = SamplePictures().SaveToBytes();
  // Each header is too short, has a wrong first byte, a wrong version, or a nonzero third byte, or
  // is a bare "TPF0" with no header before it.
  const std::vector<std::vector<uint8_t>> headers = {
      {}, {0xFF}, {0xFF, 10}, {0xFE, 10, 0}, {0xFF, 11, 0}, {0xFF, 10, 1}, {'T', 'P', 'F', '0'},
  };
  for (const auto& header : headers) {
    std::vector<uint8_t> bytes = header;
    // Headers of three bytes or more get the rest of a good file after its own three-byte header,
    // so only the header is wrong.
    if (bytes.size() >= 3) bytes.insert(bytes.end(), good.begin() + 3, good.end());
    WriteAll(path, bytes);
    TPictureCollection images;
    images.Add(TPictureCollectionItem{});
    EXPECT_EQ(MessageOf([&] { images.LoadFromFile(path); }), "Invalid stream format");
    // The item added before loading is gone, so a failed load still leaves the collection emptied.
    EXPECT_EQ(images.Count(), 0);
    EXPECT_EQ(MessageOf([&] { TWaveCollection().LoadFromFile(path); }), "Invalid stream format");
  }
}

// Builds streams byte by byte, for the cases our writer never makes.
class StreamBytes {
 public:
  // Each method returns the builder, so a stream is written as one chain of calls.
  StreamBytes& Byte(int b) {
    bytes.push_back(static_cast<uint8_t>(b));
    return *this;
  }
  // Writes the low `size` bytes of value, lowest first. For example, LE(300, 2) writes 2C 01.
  StreamBytes& LE(uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
      Byte(static_cast<int>((value >> (8 * i)) & 0xFF));
    return *this;
  }
  StreamBytes& Raw(std::string_view s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  StreamBytes& Raw(const std::vector<uint8_t>& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
  }
  // The length goes into one byte, so s must be at most 255 bytes.
  StreamBytes& Short(std::string_view s) { return Byte(static_cast<int>(s.size())).Raw(s); }
  StreamBytes& Header(std::string_view rootClass) {
    // The name between the version and its NUL may be anything; this builder writes "ANY NAME" to
    // show the reader does not check it.
    return Byte(0xFF).LE(10, 2).Raw("ANY NAME").Byte(0).LE(0, 6).Raw("TPF0").Short(rootClass);
  }
  std::vector<uint8_t> bytes;
};

TEST(CollectionFile, AcceptsEveryFittingWayOfWritingAValue) {
  const std::vector<uint8_t> png = EncodePng(Picture(4, 2, 3));
  StreamBytes s;
  s.Byte(0xFF).LE(10, 2).Raw("X").Byte(0).LE(0, 6).Raw("TPF0");
  // 0xF2 is a filer-flags byte. Here it is followed by a child position written as int8 0.
  s.Byte(0xF2).Byte(2).Byte(0);  // filer flags with a child position
  s.Short("TPictureCollectionComponent").Short("MDXImageList3");
  // Every property from here up to List is unknown to the collection. Each uses a different tag
  // and must be skipped by its size: fixed widths, length-prefixed strings, string sets ended by
  // an empty string, nested lists and a nested collection.
  s.Short("Tag").Byte(4).LE(7, 4);  // unknown properties of every kind are skipped
  s.Short("Scale").Byte(5).LE(0, 8).LE(0x3FFF, 2);
  s.Short("Hint").Byte(7).Short("clRed");
  s.Short("Opts").Byte(11).Short("a").Short("b").Byte(0);
  s.Short("Nest").Byte(1).Byte(2).Byte(1).Byte(1).Byte(6).Short("x").Byte(0).Byte(0);
  s.Short("Half").Byte(15).LE(0, 4);
  s.Short("Money").Byte(16).LE(0, 8);
  s.Short("When").Byte(17).LE(0, 8);
  s.Short("Wide").Byte(18).LE(2, 4).LE('h', 2).LE('i', 2);
  s.Short("Big").Byte(19).LE(1, 8);
  s.Short("None").Byte(13);
  s.Short("Empty").Byte(0);
  s.Short("Other").Byte(14).Byte(1).Short("A").Byte(2).Byte(1).Byte(0).Byte(0);
  s.Short("List").Byte(14);
  // Record 1: an order number first, a long-string name, int32 and int16 for small numbers,
  // Transparent left out (true), an unknown field.
  s.Byte(2).Byte(0).Byte(1);
  s.Short("Name").Byte(12).LE(4, 4).Raw("Land");
  s.Short("PatternWidth").Byte(4).LE(2, 4);
  s.Short("PatternHeight").Byte(3).LE(1, 2);
  // Tag 10 is binary data with a four-byte length, here the PNG bytes.
  s.Short("Picture").Byte(10).LE(png.size(), 4).Raw(png);
  s.Short("Frames").Byte(2).Byte(9);
  s.Short("TransparentColor").Byte(19).LE(0xFF00FF, 8);
  s.Byte(0);
  // Record 2: a UTF-8 name, another as UTF-16, lower-case field names, nothing else.
  s.Byte(1).Short("Name").Byte(20).LE(3, 4).Raw("\xC3\x84x").Byte(0);
  s.Byte(1).Short("name").Byte(18).LE(2, 4).LE('O', 2).LE(0x263A, 2);
  // Lower-case field names are matched too; in the third record they set Transparent false and
  // SystemMemory true.
  s.Short("transparent").Byte(8).Short("systemmemory").Byte(9).Byte(0);
  s.Byte(0);  // end of the collection
  s.Byte(0);  // end of the properties
  // A child object, skipped.
  s.Short("TChild").Short("Child").Short("Left").Byte(2).Byte(5).Byte(0).Byte(0);
  s.Byte(0);  // end of the children

  TPictureCollection images;
  images.LoadFromBytes(s.bytes, "hand.dxg");
  ASSERT_EQ(images.Count(), 3);
  const TPictureCollectionItem& land = images.Items(0);
  EXPECT_EQ(land.Name, "Land");
  EXPECT_EQ(land.PatternWidth, 2);
  EXPECT_EQ(land.PatternHeight, 1);
  EXPECT_EQ(land.Picture.Pixels, Picture(4, 2, 3).Pixels);
  // The 4x2 picture cut into 2x1 patterns gives 2 across by 2 down, which is 4.
  EXPECT_EQ(land.PatternCount(), 4);
  EXPECT_TRUE(land.Transparent);
  EXPECT_FALSE(land.SystemMemory);
  EXPECT_EQ(land.TransparentColor, 0xFF00FF);
  EXPECT_EQ(images.Items(1).Name, "\xC4x");
  EXPECT_TRUE(images.Items(1).Transparent);
  EXPECT_EQ(images.Items(1).Picture.Width, 0);
  EXPECT_EQ(images.Items(2).Name, "O?");
  EXPECT_FALSE(images.Items(2).Transparent);
  EXPECT_TRUE(images.Items(2).SystemMemory);
  // The case-insensitive lookup also treats 0xE4 as the same letter as 0xC4.
  EXPECT_NE(images.Lookup("\xE4X"), nullptr);
}

TEST(CollectionFile, DamageIsReportedWithTheFileAndTheFault) {
  // Wraps one record body in a valid header, an empty object name and a List collection. The four
  // closing zeros end the record, the collection, the properties and the children.
  const auto picturesWith = [](const std::function<void(StreamBytes&)>& record) {
    StreamBytes s;
    s.Header("TPictureCollectionComponent").Short("").Short("List").Byte(14).Byte(1);
    record(s);
    s.Byte(0).Byte(0).Byte(0).Byte(0);
    return s.bytes;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  std::vector<uint8_t> deep;
  {
    StreamBytes s;
    s.Header("TPictureCollectionComponent").Short("").Short("Deep");
    // 100000 list markers in a row; the reader must report the nesting depth as an error rather
    // than follow all of them.
    for (int i = 0; i < 100000; ++i)
      s.Byte(1);
    deep = s.bytes;
  }
  const Case cases[] = {
      {"signature", StreamBytes().Byte(0xFF).LE(10, 2).Byte(0).LE(0, 6).Raw("TPF1").bytes,
       "no \"TPF0\" object stream"},
      {"root class",
       StreamBytes().Header("TWaveCollectionComponent").Short("").Byte(0).Byte(0).bytes,
       "instead of a \"TPictureCollectionComponent\""},
      {"ends early", StreamBytes().Header("TPictureCollectionComponent").bytes,
       "the data ends too early"},
      {"unknown tag", picturesWith([](StreamBytes& s) { s.Short("Name").Byte(99); }),
       "unknown value type 99"},
      {"lying length",
       picturesWith([](StreamBytes& s) { s.Short("Picture").Byte(10).LE(0xFFFFFFFF, 4); }),
       "a length of 4294967295 runs past the end"},
      {"not a PNG",
       picturesWith([](StreamBytes& s) { s.Short("Picture").Byte(10).LE(3, 4).Raw("BMP"); }),
       "is not a readable PNG picture"},
      {"name as number", picturesWith([](StreamBytes& s) { s.Short("Name").Byte(2).Byte(1); }),
       "Name is not text"},
      {"size as text",
       picturesWith([](StreamBytes& s) { s.Short("PatternWidth").Byte(6).Short("40"); }),
       "PatternWidth is not a whole number"},
      {"switch as number",
       picturesWith([](StreamBytes& s) { s.Short("Transparent").Byte(2).Byte(1); }),
       "Transparent is not a switch"},
      {"too big",
       picturesWith([](StreamBytes& s) { s.Short("SkipWidth").Byte(19).LE(1ull << 40, 8); }),
       "SkipWidth is out of range"},
      {"list not a collection",
       StreamBytes()
           .Header("TPictureCollectionComponent")
           .Short("")
           .Short("List")
           .Byte(1)
           .Byte(0)
           .bytes,
       "\"List\" is not a collection"},
      {"record without a list",
       StreamBytes()
           .Header("TPictureCollectionComponent")
           .Short("")
           .Short("List")
           .Byte(14)
           .Byte(6)
           .bytes,
       "does not start with a list"},
      {"nested too deeply", deep, "nested too deeply"},
  };
  for (const Case& c : cases) {
    TPictureCollection images;
    const std::string message = MessageOf([&] { images.LoadFromBytes(c.bytes, "Res9.dxg"); });
    // Every damage message starts with the quoted file name given to LoadFromBytes, and the
    // collection stays empty.
    EXPECT_EQ(message.rfind("Damaged file \"Res9.dxg\": ", 0), 0u) << c.what << ": " << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    EXPECT_EQ(images.Count(), 0) << c.what;
  }

  StreamBytes waves;
  waves.Header("TWaveCollectionComponent").Short("").Short("List").Byte(14).Byte(1);
  StreamBytes badWave = waves;
  // A four-byte wave starting "RIFX" reaches the wave decoder; its reason follows the "is not a
  // PCM RIFF WAVE" text.
  badWave.Short("Wave").Byte(10).LE(4, 4).Raw("RIFX").Byte(0).Byte(0).Byte(0).Byte(0);
  EXPECT_NE(MessageOf([&] {
              TWaveCollection().LoadFromBytes(badWave.bytes, "S.dxw");
            }).find("is not a PCM RIFF WAVE: not a RIFF WAVE file"),
            std::string::npos);
  StreamBytes negative = waves;
  // int8 0xFF reads as -1, which a playing count may not be; the four zeros then close the
  // structure.
  negative.Short("MaxPlayingCount").Byte(2).Byte(0xFF).Byte(0).Byte(0).Byte(0).Byte(0);
  EXPECT_NE(MessageOf([&] {
              TWaveCollection().LoadFromBytes(negative.bytes, "S.dxw");
            }).find("MaxPlayingCount is out of range"),
            std::string::npos);
}

// The pictures of a file are decoded side by side after it has been read; what comes out, and
// the fault reported, must still be those of reading it record by record.
TEST(CollectionFile, PicturesReadTogetherFailAndLoadAsInFileOrder) {
  const std::vector<uint8_t> first = EncodePng(Picture(3, 2, 1));
  const std::vector<uint8_t> second = EncodePng(Picture(5, 4, 2));
  const std::vector<uint8_t> bad = {'B', 'M', 'P'};
  using Record = std::function<void(StreamBytes&)>;
  auto name = [](const char* n) -> Record {
    return [n](StreamBytes& s) { s.Short("Name").Byte(6).Short(n); };
  };
  auto picture = [](const std::vector<uint8_t>& png) -> Record {
    return [png](StreamBytes& s) { s.Short("Picture").Byte(10).LE(png.size(), 4).Raw(png); };
  };
  const Record unknownTag = [](StreamBytes& s) { s.Short("Name").Byte(99); };
  // Builds a picture file from records of fields, each record framed by markers 1 and 0, then ends
  // the collection, the properties and the children.
  auto file = [](const std::vector<std::vector<Record>>& records) {
    StreamBytes s;
    s.Header("TPictureCollectionComponent").Short("").Short("List").Byte(14);
    for (const auto& fields : records) {
      s.Byte(1);
      for (const auto& field : fields)
        field(s);
      s.Byte(0);
    }
    s.Byte(0).Byte(0).Byte(0);
    return s.bytes;
  };
  struct Case {
    const char* what;
    std::vector<std::vector<Record>> records;
    const char* message;
  };
  // The first fault in file order is reported. A bad picture wins over a later broken record, and
  // a broken record wins over a later bad picture. The name in a picture fault is the one read
  // before that picture, so "Late" is not yet known. A picture replaced later in the same record
  // is still decoded and still fails. Control bytes in a name are written escaped.
  const Case cases[] = {
      {"a bad picture before a bad record",
       {{name("A"), picture(first)}, {name("B"), picture(bad)}, {unknownTag}},
       "the picture of item 1 (\"B\") is not a readable PNG picture"},
      {"a bad picture before its record's name",
       {{picture(second)}, {picture(bad), name("Late")}},
       "the picture of item 1 (\"\") is not a readable PNG picture"},
      {"a bad record after good pictures",
       {{picture(first)}, {picture(second)}, {unknownTag}, {picture(bad)}},
       "unknown value type 99"},
      {"the first of two pictures bad", {{picture(bad), picture(first)}}, "is not a readable PNG"},
      {"a name with a terminal's escape, shown escaped",
       {{name("\x1b]0;B"), picture(bad)}},
       "the picture of item 0 (\"\\x1b]0;B\") is not a readable PNG picture"},
  };
  for (const Case& c : cases) {
    TPictureCollection images;
    const std::string message = MessageOf([&] { images.LoadFromBytes(file(c.records), "R.dxg"); });
    EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    EXPECT_EQ(images.Count(), 0) << c.what;
  }

  // Of two pictures in one record the second stays; records without one have none.
  TPictureCollection images;
  // A second picture in a record replaces the first, and a record with none has width 0.
  images.LoadFromBytes(
      file({{name("Twice"), picture(first), picture(second)}, {name("None")}, {picture(first)}}),
      "R.dxg");
  ASSERT_EQ(images.Count(), 3);
  EXPECT_EQ(images.Items(0).Picture.Pixels, Picture(5, 4, 2).Pixels);
  EXPECT_EQ(images.Items(1).Picture.Width, 0);
  EXPECT_EQ(images.Items(2).Picture.Pixels, Picture(3, 2, 1).Pixels);
}

// Every cut-off and every flipped byte of real files gives a GameError or a good load, never a
// crash, a hang or another kind of failure.
TEST(CollectionFile, TruncatedAndFlippedFilesNeverCrash) {
  TPictureCollection pictures;
  TPictureCollectionItem item;
  item.Name = "Car";
  item.Picture = Picture(3, 2, 5);
  item.PatternWidth = 1;
  pictures.Add(item);
  TWaveCollection waves;
  TWaveCollectionItem sound;
  sound.Name = "Shot";
  sound.Wave = Wave(22050, 1, 16, 8);
  waves.Add(std::move(sound));

  const std::vector<uint8_t> files[] = {pictures.SaveToBytes(), waves.SaveToBytes()};
  for (size_t f = 0; f < 2; ++f) {
    const std::vector<uint8_t>& good = files[f];
    // Besides loading, each picture item is restored and drawn both ways, so a damaged but
    // accepted picture must also draw without crashing.
    const auto load = [&](const std::vector<uint8_t>& bytes) {
      if (f == 0) {
        TPictureCollection c;
        c.LoadFromBytes(bytes, "file.dxg");
        for (int32_t i = 0; i < c.Count(); ++i) {
          c.Items(i).Restore();
          Surface s(8, 8);
          Draw(c.Items(i), s, 0, 0, 0);
          DrawTurned(c.Items(i), s, 4, 4, 6, 6, 0, 0.5, 0.5, 20);
        }
      } else {
        TWaveCollection c;
        c.LoadFromBytes(bytes, "file.dxw");
      }
    };
    ASSERT_NO_THROW(load(good));
    // Every proper prefix, from empty up to one byte short, must throw a GameError.
    for (size_t cut = 0; cut < good.size(); ++cut) {
      const std::vector<uint8_t> part(good.begin(), good.begin() + static_cast<long>(cut));
      EXPECT_THROW(load(part), GameError) << "cut at " << cut;
    }
    for (size_t at = 0; at < good.size(); ++at) {
      // Three masks at every position; a GameError or a normal load both pass, and any other
      // exception escapes and fails the test.
      for (const uint8_t flip : {0xFF, 0x01, 0x80}) {
        std::vector<uint8_t> bad = good;
        bad[at] ^= flip;
        try {
          load(bad);
        } catch (const GameError&) {
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------

TEST(WaveFile, EncodesPcmAndReadsItBack) {
  // Covers 16-bit mono, 8-bit mono with an odd 7 bytes, 24-bit stereo and an empty wave. The even
  // size check shows the writer pads odd data.
  for (const WaveData& wave : {Wave(22050, 1, 16, 10), Wave(8000, 1, 8, 7), Wave(48000, 2, 24, 12),
                               Wave(44100, 2, 16, 0)}) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(EncodeWave(wave, bytes, error)) << error;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(bytes.size() % 2, 0u);
    WaveData back;
    ASSERT_TRUE(DecodeWave(bytes, back, error)) << error;
    EXPECT_EQ(back.SampleRate, wave.SampleRate);
    EXPECT_EQ(back.Channels, wave.Channels);
    EXPECT_EQ(back.BitsPerSample, wave.BitsPerSample);
    EXPECT_EQ(back.Samples, wave.Samples);
  }
  std::vector<uint8_t> bytes;
  std::string error;
  // Three bytes of 16-bit mono is one and a half frames, so encoding refuses it, as it refuses
  // zero channels and a zero rate.
  EXPECT_FALSE(EncodeWave(Wave(22050, 1, 16, 3), bytes, error));  // half a sample
  EXPECT_FALSE(EncodeWave(Wave(22050, 0, 16, 4), bytes, error));
  EXPECT_FALSE(EncodeWave(Wave(0, 1, 16, 4), bytes, error));
}

// A wave file from parts: "fmt " fields, extra chunks, the data.
std::vector<uint8_t> WaveFileOf(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                                const std::vector<uint8_t>& samples, bool extensible = false,
                                bool extraChunk = false) {
  StreamBytes s;
  StreamBytes fmt;
  // Byte rate and block align follow from the other fields. For example, 22050 Hz mono 16-bit
  // gives 44100 and 2.
  fmt.LE(extensible ? 0xFFFE : format, 2).LE(channels, 2).LE(rate, 4);
  fmt.LE(rate * channels * bits / 8, 4).LE(channels * bits / 8, 2).LE(bits, 2);
  // The extensible form puts 0xFFFE in the format field. The real format goes in the first two
  // bytes of the sub-format, which the 14 fixed bytes complete. 22 is the extension's size and 3
  // the channel mask.
  if (extensible) {
    fmt.LE(22, 2).LE(bits, 2).LE(3, 4).LE(format, 2);
    fmt.Raw(std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14));
  }
  StreamBytes body;
  body.Raw("WAVE");
  // A three-byte chunk plus its pad byte before "fmt ", so the reader must skip unknown chunks and
  // honour padding.
  if (extraChunk) body.Raw("LIST").LE(3, 4).Raw("abc").Byte(0);
  body.Raw("fmt ").LE(fmt.bytes.size(), 4).Raw(fmt.bytes);
  body.Raw("data").LE(samples.size(), 4).Raw(samples);
  s.Raw("RIFF").LE(body.bytes.size(), 4).Raw(body.bytes);
  return s.bytes;
}

TEST(WaveFile, ReadsOtherPcmLayoutsAndRejectsTheRest) {
  const std::vector<uint8_t> four = {1, 2, 3, 4};
  const std::vector<uint8_t> five = {1, 2, 3, 4, 5};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* error;  // null: reads, giving `four`
  };
  std::vector<uint8_t> noData = WaveFileOf(1, 1, 22050, 16, four);
  // The last 12 bytes are "data", its length and the four samples, so the file keeps only the fmt
  // chunk.
  noData.erase(noData.end() - 12, noData.end());
  std::vector<uint8_t> longData = WaveFileOf(1, 1, 22050, 16, four);
  // size()-8 is the low byte of the data chunk's length, just before the four samples.
  longData[longData.size() - 8] = 40;  // the data chunk claims 40 bytes
  std::vector<uint8_t> bigRiff = WaveFileOf(1, 1, 22050, 16, four);
  // A RIFF size larger than the file is still read; the reader stops at the real end.
  bigRiff[4] = bigRiff[5] = bigRiff[6] = bigRiff[7] = 0xFF;
  const Case cases[] = {
      {"plain", WaveFileOf(1, 1, 22050, 16, four), nullptr},
      {"extensible", WaveFileOf(1, 2, 22050, 16, four, true), nullptr},
      {"extra chunk", WaveFileOf(1, 1, 22050, 16, four, false, true), nullptr},
      {"part of a frame", WaveFileOf(1, 1, 22050, 16, five), nullptr},
      {"RIFF size too big", bigRiff, nullptr},
      {"float", WaveFileOf(3, 1, 22050, 32, four), "not PCM"},
      {"extensible float", WaveFileOf(3, 1, 22050, 32, four, true), "not PCM"},
      {"12 bits", WaveFileOf(1, 1, 22050, 12, four), "12 bits"},
      {"no channels", WaveFileOf(1, 0, 22050, 16, four), "channel count 0"},
      {"rate 0", WaveFileOf(1, 1, 0, 16, four), "sample rate 0"},
      {"no data", noData, "no \"data\" chunk"},
      {"data past the end", longData, "runs past the end"},
      {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF WAVE"},
  };
  for (const Case& c : cases) {
    WaveData wave;
    std::string error;
    const bool ok = DecodeWave(c.bytes, wave, error);
    if (!c.error) {
      ASSERT_TRUE(ok) << c.what << ": " << error;
      // Every accepted case yields the same four bytes. With five bytes of 16-bit mono, the
      // trailing half frame is dropped.
      EXPECT_EQ(wave.Samples, four) << c.what;
    } else {
      EXPECT_FALSE(ok) << c.what;
      EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
  }
}

}  // namespace
}  // namespace velbrix
