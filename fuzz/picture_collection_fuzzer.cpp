// The image collection reader: any bytes either load or are refused with the message of a
// damaged data file that names the file, leaving the collection empty. What loads can be used
// as the game uses it (found by name, every pattern drawn plain and turned, partly off the
// surface), and it comes back the same after it has been written and read again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/errors.h"
#include "fuzz_support.h"
#include "media/picture_collection.h"
#include "platform/surface.h"

namespace {

using velbrix::GameError;
using velbrix::TPictureCollection;
using velbrix::TPictureCollectionItem;
using velbrix::fuzz::Require;

constexpr const char* kFile = "Data/Res/Fuzz.dxg";

bool SameItem(const TPictureCollectionItem& a, const TPictureCollectionItem& b) {
  return a.Name == b.Name && a.PatternHeight == b.PatternHeight &&
         a.PatternWidth == b.PatternWidth && a.Picture.Width == b.Picture.Width &&
         a.Picture.Height == b.Picture.Height && a.Picture.Pixels == b.Picture.Pixels &&
         a.SkipHeight == b.SkipHeight && a.SkipWidth == b.SkipWidth &&
         a.SystemMemory == b.SystemMemory && a.Transparent == b.Transparent &&
         a.TransparentColor == b.TransparentColor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  TPictureCollection pictures;
  try {
    pictures.LoadFromBytes(bytes, kFile);
  } catch (const GameError& e) {
    const std::string message = e.what();
    Require(message == "Invalid stream format" ||
                message.rfind(std::string("Damaged file \"") + kFile + "\": ", 0) == 0,
            "a refusal that does not name the file: " + message);
    Require(pictures.Count() == 0, "a refused file left items behind");
    return 0;
  }

  pictures.Restore();
  velbrix::Surface surface(96, 64);
  for (int32_t i = 0; i < pictures.Count(); ++i) {
    const TPictureCollectionItem& item = pictures.Items(i);
    Require(pictures.Lookup(item.Name) != nullptr, "an item that cannot be found by its name");
    const int32_t patterns = item.PatternCount();
    Require(patterns >= 0, "a negative pattern count");
    for (int32_t p = -1; p <= patterns && p <= 8; ++p) {
      Draw(item, surface, -3, -2, p);
      Draw(item, surface, 90, 60, p);
      DrawTurned(item, surface, 48, 32, item.Width(), item.Height(), p, 0.5, 0.5, 37 * p);
      DrawTurned(item, surface, 0, 63, 17, 9, p, 0.0, 1.0, -64);
    }
  }

  TPictureCollection again;
  again.LoadFromBytes(pictures.SaveToBytes(), kFile);
  Require(again.Count() == pictures.Count(), "items lost on the way through the file");
  for (int32_t i = 0; i < pictures.Count(); ++i) {
    Require(SameItem(pictures.Items(i), again.Items(i)),
            "item " + std::to_string(i) + " changed on its way through the file");
  }
  return 0;
}
