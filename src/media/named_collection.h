#pragma once

// What the picture and the sound collections share: items found by name, letter case ignored,
// read from and written to a collection file through the component stream, within its limits.
// Each collection adds what is its own: how an item is read and written, and what an item needs
// from the display or the sound device once it is added.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/regular_file.h"
#include "media/component_stream.h"

namespace velbrix {

// `Derived` gives kClassName (its root object's class), kResourceName (the file's resource
// header), kFileKind ("a picture collection", for messages), LoadFromBytes, SaveToBytes and
// OnAdd(Item&), which readies an item just added.
template <typename Derived, typename Item>
class NamedCollection {
 public:
  // Empties the collection, then reads the file and adds its items in file order. Throws
  // GameError: "Cannot open file ..." when it cannot be read, "Invalid stream format" for a wrong
  // header, "Damaged file ..." for anything else wrong with it (the collection is left empty).
  void LoadFromFile(const std::string& path) {
    Clear();
    const FileBytes file = ReadCollectionFile(path, Derived::kFileKind);
    try {
      Self().LoadFromBytes(file.Bytes(), path);
    } catch (...) {
      if (!file.Damaged()) throw;
    }
    // Cut short or written over while it was read: what was read is not the file.
    if (file.Damaged()) {
      Clear();
      throw ChangedWhileRead(path);
    }
  }
  // Writes the collection in the same format. Throws GameError when it cannot be written.
  void SaveToFile(const std::string& path) const {
    WriteCollectionFile(path, Self().SaveToBytes());
  }

  // Appends an item; of two equal names the one added last is found.
  void Add(Item item) {
    index_.Add(item.Name);
    items_.push_back(std::make_unique<Item>(std::move(item)));
    Self().OnAdd(*items_.back());
  }
  void Clear() {
    items_.clear();
    index_.Clear();
  }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // Throws GameError for an index out of range.
  Item& Items(int32_t index) { return const_cast<Item&>(std::as_const(*this).Items(index)); }
  const Item& Items(int32_t index) const {
    if (index < 0 || index >= Count()) {
      throw GameError("List index out of bounds (" + std::to_string(index) + ")");
    }
    return *items_[static_cast<size_t>(index)];
  }
  // The item called `name`, letter case ignored; null when there is none.
  Item* Lookup(std::string_view name) {
    const int32_t index = index_.Find(name);
    return index < 0 ? nullptr : items_[static_cast<size_t>(index)].get();
  }

 protected:
  // Empties the collection and adds `loaded` in order.
  void Replace(std::vector<Item>& loaded) {
    Clear();
    for (auto& item : loaded)
      Add(std::move(item));
  }

  // The file's bytes: the root object with its "List" of items, each written by
  // `writeFields(writer, item)`, after the resource header.
  template <typename WriteFields>
  std::vector<uint8_t> SaveItems(WriteFields writeFields) const {
    ComponentWriter writer;
    writer.WriteSignature();
    writer.BeginObject(Derived::kClassName, "");
    writer.BeginCollection("List");
    for (const auto& item : items_) {
      writer.BeginItem();
      writeFields(writer, *item);
      writer.EndItem();
    }
    writer.EndCollection();
    writer.EndObject();
    return WithResourceHeader(Derived::kResourceName, writer.Bytes());
  }

  std::vector<std::unique_ptr<Item>> items_;

 private:
  Derived& Self() { return static_cast<Derived&>(*this); }
  const Derived& Self() const { return static_cast<const Derived&>(*this); }

  NameIndex index_;
};

}  // namespace velbrix
