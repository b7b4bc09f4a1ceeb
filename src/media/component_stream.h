#pragma once

// What the image and sound collections share: their files and their lookup by name.
//
// A collection file is a resource header and an object stream: the signature "TPF0" and one
// root object written as its class name, its object name, its properties (name, value-type tag,
// value) closed by a 0 byte and its child objects closed by a 0 byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/regular_file.h"

namespace velbrix {

// The value-type tag written before every value.
enum class StreamValue : uint8_t {
  Null = 0,
  List = 1,  // values up to a 0 byte; also opens each record of a collection
  Int8 = 2,
  Int16 = 3,
  Int32 = 4,
  Extended = 5,  // 10-byte float
  String = 6,    // length byte + 8-bit characters
  Ident = 7,     // length byte + characters
  False = 8,
  True = 9,
  Binary = 10,   // 32-bit length + bytes
  Set = 11,      // short strings up to an empty one
  LString = 12,  // 32-bit length + 8-bit characters
  Nil = 13,
  Collection = 14,  // records, each a List byte, properties and a 0 byte; a 0 byte closes it
  Single = 15,      // 4-byte float
  Currency = 16,    // 8 bytes
  Date = 17,        // 8-byte float
  WString = 18,     // 32-bit count + UTF-16 units
  Int64 = 19,
  Utf8String = 20,  // 32-bit length + UTF-8 bytes
};

// Puts the resource header in front of an object stream: 0xFF, a 16-bit 10, the zero-terminated
// resource name, 16-bit flags and the 32-bit size of the stream.
std::vector<uint8_t> WithResourceHeader(std::string_view resourceName,
                                        const std::vector<uint8_t>& stream);

// Writes an object stream. Integers take the smallest tag that holds them; text longer than 255
// characters is written as a long string.
class ComponentWriter {
 public:
  void WriteSignature();
  // Opens an object: its class name and object name. Its properties follow.
  void BeginObject(std::string_view className, std::string_view objectName);
  // Closes the property list and writes an empty child list.
  void EndObject();

  void WriteInteger(std::string_view property, int64_t value);
  void WriteBoolean(std::string_view property, bool value);
  void WriteString(std::string_view property, std::string_view value);
  void WriteBinary(std::string_view property, std::span<const uint8_t> value);

  // A collection value: BeginCollection, then for each record BeginItem, its properties and
  // EndItem, then EndCollection.
  void BeginCollection(std::string_view property);
  void BeginItem();
  void EndItem();
  void EndCollection();

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  void WriteByte(uint8_t b) { bytes_.push_back(b); }
  void WriteLittleEndian(uint64_t value, int size);
  void WriteShortString(std::string_view s);
  void WriteTag(StreamValue tag) { WriteByte(static_cast<uint8_t>(tag)); }

  std::vector<uint8_t> bytes_;
};

// Reads an object stream held in memory. Every read is checked against the bytes left; anything
// that does not fit throws GameError naming the file, what is wrong and where.
class ComponentReader {
 public:
  ComponentReader(std::span<const uint8_t> data, std::string fileName);

  // The resource header: throws GameError("Invalid stream format") unless the file starts with
  // 0xFF and a 16-bit 10; skips the name and the six bytes after it.
  void SkipResourceHeader();
  void ReadSignature();
  // An object's optional filer flags, then its class and object names.
  void ReadObjectHeader(std::string& className, std::string& objectName);
  // Skips a whole child object with its properties and children.
  void SkipObject();

  // True (and the 0 byte consumed) when the list being read ends here.
  bool EndOfList();
  std::string ReadPropertyName() { return ReadShortString(); }
  StreamValue ReadValueType();

  // Typed values after their tag; a tag that does not fit the kind of value fails.
  int64_t ReadInteger(StreamValue tag, std::string_view what);
  bool ReadBoolean(StreamValue tag, std::string_view what);
  // 8-bit text from a string, long string, UTF-8 or UTF-16 value (characters beyond 8 bits
  // become '?').
  std::string ReadText(StreamValue tag, std::string_view what);
  // Binary data; the span points into the reader's buffer.
  std::span<const uint8_t> ReadBinary(StreamValue tag, std::string_view what);
  // Skips a value of any known type.
  void SkipValue(StreamValue tag);

  // Inside a collection value: starts the next record (an optional order number, then the List
  // tag). The record's properties end at EndOfList.
  void BeginItem();

  size_t Position() const { return pos_; }
  [[noreturn]] void Fail(std::string_view what) const;

 private:
  uint8_t ReadByte();
  uint64_t ReadLittleEndian(int size);
  std::span<const uint8_t> ReadBytes(size_t count);
  std::string ReadShortString();
  size_t ReadLength(size_t unitSize);
  void SkipValue(StreamValue tag, int depth);
  void SkipObject(int depth);

  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  std::string file_;
};

// ---------------------------------------------------------------------------------------------
// Files.

// The largest collection file taken. The game's own are about a megabyte each.
inline constexpr uint64_t kMaxCollectionFileSize = uint64_t{64} << 20;
// The most items a collection may hold. The game's largest has about a hundred.
inline constexpr size_t kMaxCollectionItems = 1024;

// True when `bytes` start as a collection file does: 0xFF and a 16-bit 10.
bool HasResourceHeader(std::span<const uint8_t> bytes);

// The whole file, when it is a regular file of at most kMaxCollectionFileSize bytes (`kind`, "a
// picture collection", names it in the message for a larger one). Its size is checked before
// anything is read and its header before the rest is. Throws GameError("Cannot open file
// \"<path>\". <reason>") when it cannot be opened or read, is no regular file or is too large,
// and GameError("Invalid stream format") for a wrong header.
FileBytes ReadCollectionFile(const std::string& path, std::string_view kind);
// Replaces the file with `bytes` in one step. Throws GameError("Cannot create file ...").
void WriteCollectionFile(const std::string& path, const std::vector<uint8_t>& bytes);

// ---------------------------------------------------------------------------------------------
// Lookup by name, letter case ignored.

// 8-bit (Windows "ANSI") lower case.
char LowerCaseChar(char c);
bool SameName(std::string_view a, std::string_view b);
// The bucket of a name: (length x 16 + first character + second-to-last character) mod 256 on
// the lower-cased name, the two characters counted only when the name has at least two.
int32_t NameBucket(std::string_view name);

// Reads a whole collection file held in memory: the resource header, the signature and a root
// object of class `className`, whose "List" holds one record per item; `readItem(reader, n)`
// reads record n. Other properties and child objects are passed over. Throws GameError naming
// `fileName` for anything damaged, and for more than kMaxCollectionItems records.
template <typename Item, typename ReadItem>
std::vector<Item> ReadCollectionItems(std::span<const uint8_t> bytes, const std::string& fileName,
                                      const std::string& className, ReadItem readItem) {
  ComponentReader reader(bytes, fileName);
  reader.SkipResourceHeader();
  reader.ReadSignature();
  std::string rootClass, objectName;
  reader.ReadObjectHeader(rootClass, objectName);
  if (!SameName(rootClass, className)) {
    reader.Fail("the file holds a \"" + rootClass + "\" instead of a \"" + className + "\"");
  }
  std::vector<Item> loaded;
  while (!reader.EndOfList()) {
    const std::string property = reader.ReadPropertyName();
    const StreamValue tag = reader.ReadValueType();
    if (!SameName(property, "List")) {
      reader.SkipValue(tag);
      continue;
    }
    if (tag != StreamValue::Collection) reader.Fail("\"List\" is not a collection");
    while (!reader.EndOfList()) {
      if (loaded.size() == kMaxCollectionItems) {
        reader.Fail("more than the " + std::to_string(kMaxCollectionItems) +
                    " items a collection may hold");
      }
      reader.BeginItem();
      loaded.push_back(readItem(reader, loaded.size()));
    }
  }
  while (!reader.EndOfList())
    reader.SkipObject();
  return loaded;
}

// 256 buckets of chained item numbers. A new name goes to the head of its chain, so of two equal
// names the one added last is found.
class NameIndex {
 public:
  NameIndex() { Clear(); }
  void Clear();
  // Adds the next item; items are numbered 0, 1, 2 ... in the order they are added.
  void Add(std::string_view name);
  // The number of the item called `name`, or -1.
  int32_t Find(std::string_view name) const;

 private:
  std::array<int32_t, 256> heads_;
  std::vector<int32_t> next_;
  std::vector<std::string> names_;
};

}  // namespace velbrix
