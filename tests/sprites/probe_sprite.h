#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sprites/sprite.h"

namespace velbrix {

// A sprite that writes what happens to it into a shared log, e.g. "move:a", "draw:b", "free:c".
class TProbeSprite : public TSprite {
 public:
  TProbeSprite(TSprite* parent, std::string name, std::vector<std::string>* log)
      : TSprite(parent), Name(std::move(name)), log_(log) {}
  ~TProbeSprite() override { Write("free"); }

  void OnMove(int32_t) override { Write("move"); }
  void OnDraw() override { Write("draw"); }

  std::string Name;

 private:
  void Write(const char* what) {
    if (log_ != nullptr) log_->push_back(std::string(what) + ":" + Name);
  }
  std::vector<std::string>* log_;
};

}  // namespace velbrix
