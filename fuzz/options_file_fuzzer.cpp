// The options file reader: whatever "Data\Save\options" holds, the options load without a fault
// as switches of 0 or 1 and texts the game can use, and they come back the same after they
// have been saved and read again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "records/options.h"
#include "records/save_file.h"

namespace {

using velbrix::fuzz::FuzzGame;
using velbrix::fuzz::Require;

struct Options {
  int32_t FullScreen, MusicOn, SoundOn;
  std::string AddText, Check;
  bool operator==(const Options&) const = default;
};

Options Read(const velbrix::GameState& s) {
  return {s.FullScreen, s.MusicOn, s.SoundOn, s.AddText, s.HighScoreCheck};
}

std::string Describe(const Options& o) {
  return std::to_string(o.FullScreen) + " " + std::to_string(o.MusicOn) + " " +
         std::to_string(o.SoundOn) + " \"" + o.AddText.substr(0, 40) + "\" (" +
         std::to_string(o.AddText.size()) + ") \"" + o.Check.substr(0, 40) + "\" (" +
         std::to_string(o.Check.size()) + ")";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velbrix::fuzz::QuietWarnings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzGame game;
  velbrix::TMForm& form = game.Form();
  velbrix::GameState& state = form.State;

  game.Put("Data/Save/options", data, size);
  form.LoadOptions();
  const Options loaded = Read(state);
  for (int32_t v : {loaded.FullScreen, loaded.MusicOn, loaded.SoundOn})
    Require(v == 0 || v == 1, "a switch reads as " + std::to_string(v));
  Require(loaded.AddText.size() <= velbrix::kMaxSaveLineLength &&
              loaded.Check.size() <= velbrix::kMaxSaveLineLength,
          "an overlong text was taken");
  form.HighScoreCheckValid();

  game.Put("Data/Save/options", velbrix::OptionsFileText(state, state.HighScoreCheck));
  form.LoadOptions();
  const Options again = Read(state);
  Require(again == loaded, "the options changed on their way through the file: " +
                               Describe(loaded) + " became " + Describe(again));
  return 0;
}
