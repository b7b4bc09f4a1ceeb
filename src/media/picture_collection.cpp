#include "media/picture_collection.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <optional>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/png_io.h"

namespace velbrix {

namespace {

int32_t ReadInt32(ComponentReader& reader, StreamValue tag, std::string_view field) {
  const int64_t value = reader.ReadInteger(tag, field);
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    reader.Fail(std::string(field) + " is out of range");
  }
  return static_cast<int32_t>(value);
}

// A picture read from the file and decoded afterwards, together with the others.
struct PendingPicture {
  size_t Item = 0;
  std::span<const uint8_t> Png;
  RgbImage Picture;
  bool Decoded = false;
};

// Raised while reading with pictures put off, for a file that is read more simply one picture
// at a time.
struct ReadInOrder {};

// The pixels of all the pictures of one collection together. The game's largest collection
// holds about 3.5 million; this is nine times that, and keeps a file of many pictures, each
// allowed on its own, from taking gigabytes.
constexpr uint64_t kMaxCollectionPixels = uint64_t{32} << 20;

// What one reading of a file keeps from record to record.
struct ReadState {
  // When set, pictures are not decoded but put on this list.
  std::vector<PendingPicture>* Later = nullptr;
  // Pictures are decoded only to see that they can be, and dropped at once.
  bool DropPictures = false;
  uint64_t Pixels = 0;  // the pictures so far, as their headers give them
};

// Checks the size a picture's header gives before it is decoded: the picture on its own, and
// all of the collection's so far.
void CheckPictureSize(ComponentReader& reader, std::span<const uint8_t> png, size_t number,
                      const std::string& name, ReadState& state) {
  uint32_t width = 0, height = 0;
  std::string error;
  // A picture whose header cannot be read fails when it is decoded.
  if (png.empty() || !PngSize(png.data(), png.size(), width, height, error)) return;
  const std::string item = "item " + std::to_string(number) + " (\"" + name + "\")";
  const std::string problem = PictureSizeProblem(width, height);
  if (!problem.empty()) reader.Fail("the picture of " + item + ": " + problem);
  state.Pixels += uint64_t{width} * height;
  if (state.Pixels > kMaxCollectionPixels) {
    reader.Fail("the pictures up to " + item + " come to " + std::to_string(state.Pixels) +
                " pixels, more than the " + std::to_string(kMaxCollectionPixels) +
                " a collection may hold");
  }
}

// One record of the "List" collection; fields it leaves out keep their defaults.
TPictureCollectionItem ReadItem(ComponentReader& reader, size_t number, ReadState& state) {
  std::vector<PendingPicture>* later = state.Later;
  TPictureCollectionItem item;
  bool pictureRead = false;
  while (!reader.EndOfList()) {
    const std::string field = reader.ReadPropertyName();
    const StreamValue tag = reader.ReadValueType();
    if (SameName(field, "Name")) {
      item.Name = reader.ReadText(tag, field);
    } else if (SameName(field, "PatternHeight")) {
      item.PatternHeight = ReadInt32(reader, tag, field);
    } else if (SameName(field, "PatternWidth")) {
      item.PatternWidth = ReadInt32(reader, tag, field);
    } else if (SameName(field, "Picture")) {
      const auto png = reader.ReadBinary(tag, field);
      CheckPictureSize(reader, png, number, item.Name, state);
      item.Picture = RgbImage{};
      if (later != nullptr) {
        // A second picture in one record is left to the plain reading.
        if (pictureRead) throw ReadInOrder{};
        pictureRead = true;
        if (!png.empty()) later->push_back(PendingPicture{number, png, {}, false});
        continue;
      }
      std::string error;
      if (!png.empty() && !DecodePng(png.data(), png.size(), item.Picture, error)) {
        reader.Fail("the picture of item " + std::to_string(number) + " (\"" + item.Name +
                    "\") is not a readable PNG picture: " + error);
      }
      if (state.DropPictures) item.Picture = RgbImage{};
    } else if (SameName(field, "SkipHeight")) {
      item.SkipHeight = ReadInt32(reader, tag, field);
    } else if (SameName(field, "SkipWidth")) {
      item.SkipWidth = ReadInt32(reader, tag, field);
    } else if (SameName(field, "SystemMemory")) {
      item.SystemMemory = reader.ReadBoolean(tag, field);
    } else if (SameName(field, "Transparent")) {
      item.Transparent = reader.ReadBoolean(tag, field);
    } else if (SameName(field, "TransparentColor")) {
      item.TransparentColor = ReadInt32(reader, tag, field);
    } else {
      reader.SkipValue(tag);
    }
  }
  return item;
}

// Runs work(i) for every i below `count` on a few threads at once, the calling one among
// them. `work` must not throw.
template <typename Work>
void OnFewThreads(size_t count, const Work& work) {
  std::atomic<size_t> next{0};
  auto run = [&] {
    for (size_t i = next++; i < count; i = next++)
      work(i);
  };
  const size_t workers =
      std::min<size_t>({std::max<size_t>(std::thread::hardware_concurrency(), 1), 4, count});
  std::vector<std::thread> threads;
  for (size_t w = 1; w < workers; ++w) {
    try {
      threads.emplace_back(run);
    } catch (...) {
      break;  // no more threads: the ones there are do it all
    }
  }
  run();
  for (auto& thread : threads)
    thread.join();
}

// Decodes the pictures on a few threads at once (the calling one among them); false when one
// of them could not be decoded.
bool DecodeAll(std::vector<PendingPicture>& pending) {
  OnFewThreads(pending.size(), [&](size_t i) {
    PendingPicture& p = pending[i];
    std::string error;
    try {
      p.Decoded = DecodePng(p.Png.data(), p.Png.size(), p.Picture, error);
    } catch (...) {
      p.Decoded = false;  // out of memory: the plain reading says so
    }
  });
  return std::all_of(pending.begin(), pending.end(),
                     [](const PendingPicture& p) { return p.Decoded; });
}

}  // namespace

void TPictureCollection::LoadFromBytes(std::span<const uint8_t> bytes,
                                       const std::string& fileName) {
  Clear();
  // The file is read first with its pictures put off, then they are decoded side by side. A
  // file with anything wrong in it is read again the plain way, picture by picture in file
  // order, so that it fails just as that reading does.
  std::vector<TPictureCollectionItem> loaded;
  bool read = false;
  std::optional<GameError> damage;
  try {
    std::vector<PendingPicture> pending;
    ReadState state{&pending};
    loaded = ReadCollectionItems<TPictureCollectionItem>(
        bytes, fileName, kClassName,
        [&](ComponentReader& reader, size_t number) { return ReadItem(reader, number, state); });
    if (DecodeAll(pending)) {
      for (auto& p : pending)
        loaded[p.Item].Picture = std::move(p.Picture);
      read = true;
    }
  } catch (const GameError& e) {
    damage = e;
  } catch (const ReadInOrder&) {
  }
  if (!read) {
    // A file found damaged fails the plain way too, where it did or at a picture before that
    // does not decode; its pictures are then dropped as they are decoded, so that finding out
    // where takes the memory of one picture.
    ReadState state;
    state.DropPictures = damage.has_value();
    loaded = ReadCollectionItems<TPictureCollectionItem>(
        bytes, fileName, kClassName,
        [&](ComponentReader& reader, size_t number) { return ReadItem(reader, number, state); });
    if (damage) throw *damage;
  }
  Replace(loaded);
}

std::vector<uint8_t> TPictureCollection::SaveToBytes() const {
  return SaveItems([this](ComponentWriter& writer, const TPictureCollectionItem& item) {
    writer.WriteString("Name", item.Name);
    writer.WriteInteger("PatternHeight", item.PatternHeight);
    writer.WriteInteger("PatternWidth", item.PatternWidth);
    const RgbImage& picture = item.Picture;
    if (picture.Width > 0 || picture.Height > 0 || !picture.Pixels.empty()) {
      std::vector<uint8_t> png;
      if (picture.Width > 0 && picture.Height > 0 &&
          picture.Pixels.size() == static_cast<size_t>(picture.Width) * picture.Height) {
        png = EncodePng(picture, Packing);
      }
      if (png.empty()) throw GameError("Cannot save the picture of \"" + item.Name + "\"");
      writer.WriteBinary("Picture", png);
    }
    writer.WriteInteger("SkipHeight", item.SkipHeight);
    writer.WriteInteger("SkipWidth", item.SkipWidth);
    writer.WriteBoolean("SystemMemory", item.SystemMemory);
    writer.WriteBoolean("Transparent", item.Transparent);
    writer.WriteInteger("TransparentColor", item.TransparentColor);
  });
}

void TPictureCollection::Restore() {
  // Each item makes its own surface from its own picture: they are made side by side, the
  // largest first so that the threads finish together. An item that fails (no memory for its
  // surface) fails the whole, as the first of them in item order.
  std::vector<size_t> order(items_.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return items_[a]->Picture.Pixels.size() > items_[b]->Picture.Pixels.size();
  });
  std::vector<std::exception_ptr> errors(items_.size());
  OnFewThreads(order.size(), [&](size_t i) {
    try {
      items_[order[i]]->Restore();
    } catch (...) {
      errors[order[i]] = std::current_exception();
    }
  });
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
  restored_ = true;
}

void TPictureCollection::Finalize() {
  for (auto& item : items_)
    item->Finalize();
  restored_ = false;
}

TPictureCollectionItem& FindImage(TPictureCollection& collection, std::string_view name) {
  TPictureCollectionItem* item = collection.Lookup(name);
  if (!item) throw GameError("Image '" + std::string(name) + "' not found");
  return *item;
}

}  // namespace velbrix
