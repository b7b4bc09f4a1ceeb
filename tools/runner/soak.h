#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "screens/dialogs.h"

namespace velbrix {
class TMForm;
}

namespace velbrix::runner {

// Bytes the program holds on its heap now, and its resident memory.
size_t HeapInUse();
size_t ResidentBytes();

// The figures of a long run of the random player: where it went, the most sprites alive at once,
// the sprites left when it was back at rest in the main menu, and the memory as the run went on.
class SoakFigures {
 public:
  explicit SoakFigures(int32_t frames);

  // After each frame.
  void Record(const TMForm& form, int32_t frame);
  // The game ended and was started again.
  void Restarted() { ++restarts_; }
  // Results the game sent (tried to send) during one start of the game.
  void AddResultsSent(int32_t count) { results_sent_ += count; }

  int32_t MaxSpriteTotal() const { return max_sprites_; }
  // The sprites alive at rest in the main menu (no screen over it, no dialog, nothing sliding):
  // the fewest and the most seen. They differ when something was left behind.
  int32_t RestSpritesLow() const { return rest_low_; }
  int32_t RestSpritesHigh() const { return rest_high_; }

  // The figures as lines of text.
  std::string Report() const;

 private:
  struct Sample {
    int32_t Frame;
    size_t Heap;
    size_t Resident;
  };
  int32_t every_;
  int32_t frames_ = 0;
  int32_t restarts_ = 0;
  int32_t races_ = 0;
  int32_t results_sent_ = 0;
  int32_t max_sprites_ = 0;
  int32_t max_sprites_frame_ = 0;
  int32_t rest_low_ = -1;
  int32_t rest_high_ = -1;
  int32_t last_mode_ = -1;
  Dialog last_dialog_ = Dialog::None;
  std::map<int32_t, int32_t> mode_frames_;
  std::map<int32_t, int32_t> dialogs_opened_;
  std::map<int32_t, Sample> samples_;
};

}  // namespace velbrix::runner
