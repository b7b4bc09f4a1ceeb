#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "media/named_collection.h"
#include "media/picture_item.h"

namespace velbrix {

// An image collection: the pictures of one collection file, found by name. Items keep their
// place in memory until the collection is emptied, so a reference to one stays good. Items get
// their surfaces at once when the display is up.
class TPictureCollection : public NamedCollection<TPictureCollection, TPictureCollectionItem> {
 public:
  // The class of the root object in image collection files.
  static constexpr const char* kClassName = "TPictureCollectionComponent";
  static constexpr const char* kResourceName = "TPICTURECOLLECTIONCOMPONENT";
  static constexpr const char* kFileKind = "a picture collection";

  // The file's bytes, as SaveToFile writes them.
  std::vector<uint8_t> SaveToBytes() const;

  // How the pictures are packed when the collection is written: small, or quick to decode
  // (the game's own files, read at every start).
  PngPacking Packing = PngPacking::Small;
  // Reads a collection from bytes in memory; `fileName` names them in error messages.
  void LoadFromBytes(std::span<const uint8_t> bytes, const std::string& fileName);

  // The display came up: every item makes its surface (and items added later make theirs).
  void Restore();
  // The display went down: every item drops its surface.
  void Finalize();

 private:
  friend NamedCollection;
  void OnAdd(TPictureCollectionItem& item) {
    if (restored_) item.Restore();
  }

  bool restored_ = false;
};

// The item called `name`, letter case ignored. Throws GameError("Image '<name>' not found").
TPictureCollectionItem& FindImage(TPictureCollection& collection, std::string_view name);

// Draws pattern `pattern` of `item` scaled to width x height so that its point
// (anchorX x width, anchorY x height) lies at (x, y), turned about that point by angle / 256 of a
// full turn clockwise on the screen (64: the picture's rightward axis points down). The angle is
// taken modulo 256, negative ones too. Colour-keyed like Draw, clipped to the surface. Nothing
// is drawn for a width or height of 0 or less, a pattern out of range or an item without its
// surface.
void DrawTurned(const TPictureCollectionItem& item, Surface& surface, int32_t x, int32_t y,
                int32_t width, int32_t height, int32_t pattern, double anchorX, double anchorY,
                int32_t angle);

}  // namespace velbrix
