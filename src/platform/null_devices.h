#pragma once

#include "platform/platform.h"

namespace velbrix {

// A sound device that is not there: the game runs silently.
class NullSoundDevice : public SoundDevice {
 public:
  bool Initialized() const override { return false; }
  std::unique_ptr<SoundBuffer> CreateBuffer(const std::string&, const WaveData&) override {
    return nullptr;
  }
};

// A music library that loads nothing.
class NullMusicLibrary : public MusicLibrary {
 public:
  SongHandle SongLoadFromFile(const std::string&) override { return 0; }
  void SongPlay(SongHandle) override {}
  void SongFree(SongHandle) override {}
  int32_t SongGetOrder(SongHandle) override { return 0; }
};

// Text that takes no room and draws nothing.
class NullTextRenderer : public TextRenderer {
 public:
  void SetFont(const FontSpec&) override {}
  int32_t TextWidth(std::string_view) override { return 0; }
  int32_t TextHeight(std::string_view) override { return 0; }
  void DrawText(Surface&, int32_t, int32_t, std::string_view) override {}
};

}  // namespace velbrix
