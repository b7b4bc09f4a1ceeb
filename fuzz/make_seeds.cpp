// Writes the small seed inputs of the fuzz targets into OUTDIR/<target>/, made from the generated
// game data in DATADIR/Data: a real picture and real sounds cut down to a few pixels and
// samples, a small song written by the game's module writer, and save files and scripts as the
// game and the runner write them.
//
//   velbrix-fuzz-seeds DATADIR OUTDIR

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "media/picture_collection.h"
#include "media/wave_collection.h"
#include "media/xm_writer.h"

namespace fs = std::filesystem;
using namespace velbrix;

namespace {

// Makes the seed's folder first, so an OUTDIR with no target subfolders yet still takes every
// seed.
void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Copies the text byte for byte, so zero bytes inside a string built with an explicit length reach
// the file too.
void Write(const fs::path& path, const std::string& text) {
  Write(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// The top-left corner of a picture, at most width x height pixels.
RgbImage Crop(const RgbImage& in, int32_t width, int32_t height) {
  RgbImage out;
  out.Width = std::min(width, in.Width);
  out.Height = std::min(height, in.Height);
  for (int32_t y = 0; y < out.Height; ++y) {
    for (int32_t x = 0; x < out.Width; ++x)
      out.Pixels.push_back(in.Pixels[static_cast<size_t>(y) * in.Width + x]);
  }
  return out;
}

// The picture seeds are real items from the menu collection, cut down so each seed stays a few
// hundred bytes.
void PictureSeeds(const fs::path& data, const fs::path& out) {
  TPictureCollection menu;
  menu.LoadFromFile((data / "Data/Res/Res1.dxg").string());
  TPictureCollection one;
  TPictureCollectionItem cursor = FindImage(menu, "Cursor");
  cursor.Picture = Crop(cursor.Picture, 6, 5);
  one.Add(cursor);
  Write(out / "picture_collection_fuzzer/one_picture.dxg", one.SaveToBytes());

  // Two patterns side by side with a gap, and a second item without a picture.
  TPictureCollection patterned;
  TPictureCollectionItem button = FindImage(menu, "YesButton");
  // Two patterns 4 wide with a 1-pixel gap need 4 + 1 + 4 = 9 columns, and one pattern row needs 4
  // lines.
  button.Picture = Crop(button.Picture, 9, 4);
  button.PatternWidth = 4;
  button.PatternHeight = 4;
  button.SkipWidth = 1;
  patterned.Add(button);
  // Has a name but no picture, so the reader also meets an item of zero size.
  TPictureCollectionItem empty;
  empty.Name = "Null";
  empty.Transparent = false;
  patterned.Add(empty);
  Write(out / "picture_collection_fuzzer/patterns.dxg", patterned.SaveToBytes());
}

void SoundSeeds(const fs::path& data, const fs::path& out) {
  TWaveCollection sounds;
  sounds.LoadFromFile((data / "Data/Res/Sounds.dxw").string());
  auto cut = [](const TWaveCollectionItem& from, size_t frames) {
    TWaveCollectionItem item;
    item.Name = from.Name;
    item.Looped = from.Looped;
    item.MaxPlayingCount = from.MaxPlayingCount;
    item.Wave = from.Wave;
    // One sample frame is every channel's sample, e.g. 2 channels at 16 bits take 2 * 2 = 4 bytes.
    // Keeping 24 frames then leaves 96 bytes. std::min leaves a shorter wave whole.
    const size_t frameBytes =
        static_cast<size_t>(item.Wave.Channels) * (item.Wave.BitsPerSample / 8);
    item.Wave.Samples.resize(std::min(item.Wave.Samples.size(), frames * frameBytes));
    return item;
  };
  TWaveCollection one;
  one.Add(cut(FindSound(sounds, "B_Act"), 24));
  Write(out / "wave_collection_fuzzer/one_sound.dxw", one.SaveToBytes());
  TWaveCollection two;
  two.Add(cut(FindSound(sounds, "Engine"), 16));
  TWaveCollectionItem bonus = cut(FindSound(sounds, "Bonus"), 8);
  // A playing limit gives the sound fuzzer's copy-count check a case other than 0.
  bonus.MaxPlayingCount = 2;
  two.Add(std::move(bonus));
  Write(out / "wave_collection_fuzzer/looped_and_limited.dxw", two.SaveToBytes());
}

void SongSeeds(const fs::path& out) {
  XmModule song;
  song.Name = "seed";
  song.Channels = 2;
  // Orders play pattern 0, then 1, then 0 again. Each order is below the pattern count of 2, as
  // the module fuzzer requires of a module that passes.
  song.Orders = {0, 1, 0};
  for (int p = 0; p < 2; ++p) {
    XmPattern pattern;
    pattern.Rows = 4;
    pattern.Cells.resize(8);
    pattern.Cells[0] = XmCell{kXmMiddleNote, 1, 0x40, 0, 0};
    // For p = 1 the note is 7 above the middle note, so the two patterns differ.
    pattern.Cells[3] = XmCell{static_cast<uint8_t>(kXmMiddleNote + 7 * p), 1, 0, 0x0C, 0x20};
    pattern.Cells[6] = XmCell{kXmKeyOff, 0, 0, 0, 0};
    song.Patterns.push_back(pattern);
  }
  XmInstrument instrument;
  instrument.Name = "tone";
  XmSample sample;
  for (int i = 0; i < 12; ++i)
    sample.Data.push_back(static_cast<int16_t>((i % 4 - 2) * 6000));
  sample.LoopStart = 4;
  sample.LoopLength = 8;
  instrument.Samples.push_back(sample);
  instrument.VolumeEnvelope = {{0, 64}, {4, 32}, {9, 0}};
  instrument.VolumeSustain = 1;
  instrument.FadeOut = 256;
  song.Instruments.push_back(instrument);
  Write(out / "module_check_fuzzer/small_song.xm", WriteXm(song));
  // Setting every cell's instrument to 0 as well keeps this song from naming an instrument it no
  // longer has.
  song.Instruments.clear();
  for (auto& pattern : song.Patterns) {
    for (auto& cell : pattern.Cells)
      cell.Instrument = 0;
  }
  Write(out / "module_check_fuzzer/no_instruments.xm", WriteXm(song));
}

void TextSeeds(const fs::path& out) {
  std::string table;
  for (int i = 1; i <= 10; ++i)
    table += "ANONYMOUS\r\n" + std::to_string((11 - i) * 500) + "\r\n0\r\n0\r\n";
  Write(out / "high_score_file_fuzzer/default_table", table);
  // Mixes CRLF and LF endings, a signed score, a line with trailing text, a byte above 127 and the
  // largest int32_t. The third entry stops after its score.
  Write(out / "high_score_file_fuzzer/mixed",
        std::string("Ada\r\n9000\r\n0\r\n0\r\nBob\n-12\n+3\n 7 x\nC\xE9line\r\n2147483647\r\n"));
  Write(out / "options_file_fuzzer/default",
        std::string("0\r\n1\r\n1\r\n_______\r\n(\xA0\x96<z\xE2\xF6R>\r\n"));
  // LF endings and only four lines, so the reader meets a file ending early.
  Write(out / "options_file_fuzzer/full_screen_silent", std::string("1\n0\n0\nabc def\n"));
  Write(out / "input_script_fuzzer/menu_walk.script",
        std::string("# the README's example\n"
                    "10-200 hold Up Space      # keys held\n"
                    "250 key Enter\n"
                    "260 type Ada\n"
                    "270 move 400 300\n"
                    "280 click 400 300\n"
                    "290 close\n"));
  // Covers a CRLF line, every action word, a lower-case key name, a '#' after typed text and a
  // negative coordinate.
  Write(out / "input_script_fuzzer/every_action.script",
        std::string("1-3 hold Left Right Ctrl P Esc Y N Enter Z X C Down\r\n"
                    "4 key Alt+Enter\n5 key Backspace\n6 key q\n7 key Esc\n8 key Space\n"
                    "9 key up\n10 type a # is text\n11 minimise\n12 restore\n"
                    "13 focus-lost\n14 focus-gained\n15 move -5 700\n"));
  // The explicit length keeps the zero bytes, which would end a plain C string. The literals are
  // split so an escape does not swallow a following hex-digit letter, as "\x03A" would.
  Write(out / "submission_round_trip_fuzzer/name_and_text", std::string("\x03"
                                                                        "Ada\x07"
                                                                        "_______\x88\x13\x00\x00"
                                                                        "0101",
                                                                        17));
  // Ten bytes: the length byte, the separators, a zero and four 0xFF bytes.
  Write(out / "submission_round_trip_fuzzer/separators",
        std::string("\x04|=|=\x00\xFF\xFF\xFF\xFF", 10));
}

}  // namespace

// Returns 2 on a wrong argument count and 1 when a step throws. A throw skips the later steps but
// keeps the seeds already written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: velbrix-fuzz-seeds DATADIR OUTDIR\n");
    return 2;
  }
  try {
    const fs::path data = argv[1], out = argv[2];
    PictureSeeds(data, out);
    SoundSeeds(data, out);
    SongSeeds(out);
    TextSeeds(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velbrix-fuzz-seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
