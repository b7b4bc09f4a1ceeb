#pragma once

// What the fuzz targets share: a report that stops the run with the input that broke a rule,
// and a whole game on the headless platform on a data folder of its own for the readers of the
// save files.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/headless/recording_sound.h"
#include "platform/null_devices.h"
#include "shell/form.h"

namespace velbrix::fuzz {

// A rule of the reader was broken: libFuzzer keeps the input that did it.
[[noreturn]] inline void Broken(const std::string& what) {
  dprintf(2, "fuzz: %s\n", what.c_str());
  std::abort();
}

// The readers warn on standard error about every value they replace; at thousands of inputs a
// second that would drown the fuzzer's own report. Their stream goes nowhere, while the
// fuzzer and the sanitizers keep writing to file descriptor 2.
inline void QuietWarnings() {
  static std::FILE* nowhere = std::fopen("/dev/null", "w");
  if (nowhere != nullptr) stderr = nowhere;
}

inline void Require(bool ok, const std::string& what) {
  if (!ok) Broken(what);
}

// The game's form on the headless platform, without text, on an empty data folder that lives
// as long as the process. Readers of "Data\Save" find their files there.
class FuzzGame {
 public:
  FuzzGame() {
    char folder[] = "/tmp/velbrix-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr) Broken("cannot make a data folder");
    folder_ = folder;
    std::filesystem::create_directories(folder_ / "Data/Save");
    platform_ = std::make_unique<HeadlessPlatform>(clock_, sound_, music_, text_);
    form_ = std::make_unique<TMForm>(*platform_);
    form_->Root = DataRoot(folder_.string());
  }
  ~FuzzGame() {
    form_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  TMForm& Form() { return *form_; }

  // Puts `size` bytes at `path` (slashes) below the data folder.
  void Put(const char* path, const uint8_t* data, size_t size) const {
    std::FILE* f = std::fopen((folder_ / path).c_str(), "wb");
    if (f == nullptr) Broken(std::string("cannot write ") + path);
    if (size > 0 && std::fwrite(data, 1, size, f) != size) Broken("short write");
    std::fclose(f);
  }
  void Put(const char* path, const std::string& text) const {
    Put(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }

 private:
  std::filesystem::path folder_;
  ManualClock clock_;
  RecordingSoundDevice sound_{clock_};
  FakeMusicLibrary music_{clock_};
  NullTextRenderer text_;
  std::unique_ptr<HeadlessPlatform> platform_;
  std::unique_ptr<TMForm> form_;
};

}  // namespace velbrix::fuzz
