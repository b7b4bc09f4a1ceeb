#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "media/component_stream.h"
#include "media/picture_item.h"

namespace velbrix {

// An image collection: the pictures of one collection file, found by name. Items keep their
// place in memory until the collection is emptied, so a reference to one stays good.
class TPictureCollection {
 public:
  // The class of the root object in image collection files.
  static constexpr const char* kClassName = "TPictureCollectionComponent";

  // Empties the collection, then reads the file and adds its items in file order. Throws
  // GameError: "Cannot open file ..." when it cannot be read, "Invalid stream format" for a wrong
  // header, "Damaged file ..." for anything else wrong with it (the collection is left empty).
  // Items get their surfaces at once when the display is up.
  void LoadFromFile(const std::string& path);
  // Writes the collection in the same format. Throws GameError when it cannot be written.
  void SaveToFile(const std::string& path) const;
  // The file's bytes, as SaveToFile writes them.
  std::vector<uint8_t> SaveToBytes() const;
  // Reads a collection from bytes in memory; `fileName` names them in error messages.
  void LoadFromBytes(const std::vector<uint8_t>& bytes, const std::string& fileName);

  // Appends an item; of two equal names the one added last is found.
  void Add(TPictureCollectionItem item);
  void Clear();
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // Throws GameError for an index out of range.
  TPictureCollectionItem& Items(int32_t index);
  const TPictureCollectionItem& Items(int32_t index) const;
  // The item called `name`, letter case ignored; null when there is none.
  TPictureCollectionItem* Lookup(std::string_view name);

  // The display came up: every item makes its surface (and items added later make theirs).
  void Restore();
  // The display went down: every item drops its surface.
  void Finalize();

 private:
  std::vector<std::unique_ptr<TPictureCollectionItem>> items_;
  NameIndex index_;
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
