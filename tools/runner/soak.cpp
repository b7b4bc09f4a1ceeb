/*
 * Gathers the figures of a long random-player run. After each frame, Record reads the game's mode,
 * dialog and sprite count, and at set frames the heap and resident memory, keeping counts and
 * extremes in the object's fields. Restarted and AddResultsSent add counts between starts of the
 * game, and Report turns all of it into five lines of text.
 */
#include "runner/soak.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "shell/form.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELBRIX_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELBRIX_ADDRESS_SANITIZER 1
#endif
#ifdef VELBRIX_ADDRESS_SANITIZER
// The sanitizer's own count of the bytes its allocator has handed out and not taken back.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace velbrix::runner {

namespace {

// Mebibytes with one decimal: 3,145,728 bytes gives "3.0 MB".
std::string Megabytes(size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

const char* ModeName(int32_t mode) {
  switch (mode) {
    case modes::kStartUp:
      return "start-up";
    case modes::kMainMenu:
      return "main menu";
    case modes::kRace:
      return "race";
    case modes::kOptions:
      return "options";
    case modes::kHighScores:
      return "high scores";
    case modes::kHelp:
      return "help";
    case modes::kCarSelection:
      return "car selection";
    default:
      // Any mode not listed is reported as "other", so one report can show several such entries.
      return "other";
  }
}

}  // namespace

size_t HeapInUse() {
#ifdef VELBRIX_ADDRESS_SANITIZER
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  // The second field of statm is the resident size in pages; an unreadable file gives 0.
  if (!(statm >> pages >> resident)) return 0;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Runs of 20 frames or more are sampled every tenth of their length (600 frames: every 60th);
// shorter runs are sampled every frame.
SoakFigures::SoakFigures(int32_t frames) : every_(frames >= 20 ? frames / 10 : 1) {}

void SoakFigures::Record(const TMForm& form, int32_t frame) {
  const GameState& s = form.State;
  frames_ = frame;
  ++mode_frames_[s.GameMode];
  // last_mode_ starts at -1, so a run that opens in a race counts that race.
  if (s.GameMode == modes::kRace && last_mode_ != modes::kRace) ++races_;
  // A dialog counts when it appears or replaces another, not on each frame it stays open.
  if (s.DialogState != Dialog::None && s.DialogState != last_dialog_)
    ++dialogs_opened_[DialogNumber(s.DialogState)];
  last_mode_ = s.GameMode;
  last_dialog_ = s.DialogState;

  const int32_t sprites = form.MDXSpriteEngine.Engine().SpriteTotal;
  // The strict comparison keeps the first frame at which the highest total was reached.
  if (sprites > max_sprites_) {
    max_sprites_ = sprites;
    max_sprites_frame_ = frame;
  }
  if (s.GameMode == modes::kMainMenu && s.DialogState == Dialog::None &&
      s.MenuSlide == MenuSlideStage::Still) {
    if (rest_low_ < 0 || sprites < rest_low_) rest_low_ = sprites;
    if (sprites > rest_high_) rest_high_ = sprites;
  }
  // Samples are keyed by frame, so a frame number seen again replaces its earlier sample.
  if (frame % every_ == 0) samples_[frame] = Sample{frame, HeapInUse(), ResidentBytes()};
}

std::string SoakFigures::Report() const {
  std::string out = "bot: " + std::to_string(frames_) + " frames, " + std::to_string(races_) +
                    " races, " + std::to_string(results_sent_) + " results sent, " +
                    std::to_string(restarts_) + " restarts\n";
  out += "bot: frames by screen:";
  for (const auto& [mode, count] : mode_frames_)
    out += std::string(" ") + ModeName(mode) + " " + std::to_string(count) + ",";
  // Replaces the trailing comma; with no entries it replaces the colon, ending the heading.
  out.back() = '\n';
  out += "bot: dialogs opened:";
  for (const auto& [dialog, count] : dialogs_opened_) {
    out += ' ';
    out += std::to_string(dialog) + ": " + std::to_string(count) + ",";
  }
  out.back() = '\n';
  out += "bot: SpriteTotal at most " + std::to_string(max_sprites_) + " (frame " +
         std::to_string(max_sprites_frame_) + "), at rest in the main menu " +
         std::to_string(rest_low_) + " to " + std::to_string(rest_high_) + "\n";
  out += "bot: memory (heap in use / resident):";
  for (const auto& [frame, sample] : samples_) {
    out += ' ';
    out += std::to_string(frame) + ": " + Megabytes(sample.Heap) + " / " +
           Megabytes(sample.Resident) + ",";
  }
  out.back() = '\n';
  return out;
}

}  // namespace velbrix::runner
