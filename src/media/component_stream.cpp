/*
 * Builds and parses the object streams of collection files. ComponentWriter appends tagged values
 * to a growing byte vector, which WithResourceHeader then puts behind the resource header.
 * ComponentReader walks an in-memory span with one cursor; each read checks the bytes left before
 * advancing, and Fail reports the cursor's offset. Writer and reader keep the same order: header,
 * signature, object header, properties closed by 0, then children closed by 0. Case-insensitive
 * 8-bit name matching, through LowerCaseChar, SameName and NameBucket, backs NameIndex, whose
 * chains map names to the order in which items were added.
 */
#include "media/component_stream.h"

#include <cstring>
#include <limits>

#include "core/durable_file.h"
#include "core/errors.h"
#include "core/png_io.h"
#include "core/printable.h"
#include "core/regular_file.h"

namespace velbrix {

namespace {

// Four bytes with no terminator, so the writer copies exactly four and ReadSignature compares
// exactly four.
constexpr char kSignature[4] = {'T', 'P', 'F', '0'};
// Nested lists and child objects deeper than this are taken as damage, not recursed into.
constexpr int kMaxDepth = 32;

// Names an unexpected tag by its number for error messages; an Int8 tag gives "value type 2".
std::string TagName(StreamValue tag) {
  return "value type " + std::to_string(static_cast<int>(tag));
}

// UTF-8 to 8-bit text: code points up to 255 keep their value, the rest become '?'. A byte that
// does not start a valid sequence is taken as it stands.
std::string Utf8ToLatin1(std::span<const uint8_t> in) {
  std::string out;
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    const uint8_t b = in[i];
    int extra = 0;
    uint32_t code = b;
    // Lead bytes 0xC2-0xDF, 0xE0-0xEF and 0xF0-0xF4 start sequences of two, three and four bytes.
    // Every other byte, ASCII and 0x80-0xC1 included, leaves extra at 0 and is copied as it stands
    // below.
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1;
      code = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2;
      code = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3;
      code = b & 0x07;
    }
    // The whole sequence must lie inside the input, and each following byte must have the form
    // 10xxxxxx. Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, kept as one byte, while E2 82 AC
    // gives 0x20AC, which becomes '?'.
    bool valid = extra > 0 && i + extra < in.size();
    for (int k = 1; valid && k <= extra; ++k) {
      if ((in[i + k] & 0xC0) != 0x80) {
        valid = false;
      } else {
        code = (code << 6) | (in[i + k] & 0x3F);
      }
    }
    if (valid) {
      out.push_back(code < 256 ? static_cast<char>(code) : '?');
      i += extra + 1;
    } else {
      // On a bad sequence only the lead byte is copied and decoding restarts at the next byte, so
      // a sequence cut off at the end still comes out byte by byte.
      out.push_back(static_cast<char>(b));
      ++i;
    }
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::vector<uint8_t> WithResourceHeader(std::string_view resourceName,
                                        const std::vector<uint8_t>& stream) {
  std::vector<uint8_t> out;
  // Ten fixed bytes: three in front, the name's terminator, two of flags and four of size.
  out.reserve(resourceName.size() + 10 + stream.size());
  out.push_back(0xFF);
  out.push_back(10);
  out.push_back(0);
  // Zero bytes in the name are dropped, so the terminator below is the first zero that
  // SkipResourceHeader meets after offset 3.
  for (char c : resourceName) {
    if (c != '\0') out.push_back(static_cast<uint8_t>(c));
  }
  out.push_back(0);
  out.push_back(0x30);  // flags: moveable, pure
  out.push_back(0x10);
  // The size goes out in four bytes, low byte first; a 300-byte stream gives 2C 01 00 00.
  const uint32_t size = static_cast<uint32_t>(stream.size());
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(size >> (8 * i)));
  out.insert(out.end(), stream.begin(), stream.end());
  return out;
}

// Low byte first: value 0x1234 with size 2 writes 34 12. Bits above the requested size are
// dropped, which lets WriteInteger store negative numbers in two's complement; -1 with size 1
// gives FF.
void ComponentWriter::WriteLittleEndian(uint64_t value, int size) {
  for (int i = 0; i < size; ++i)
    WriteByte(static_cast<uint8_t>(value >> (8 * i)));
}

void ComponentWriter::WriteShortString(std::string_view s) {
  // The length has to fit its single length byte. The check comes before anything is written, so a
  // throw leaves the buffer unchanged.
  if (s.size() > 255) throw GameError("Name too long for the object stream: " + std::string(s));
  WriteByte(static_cast<uint8_t>(s.size()));
  bytes_.insert(bytes_.end(), s.begin(), s.end());
}

void ComponentWriter::WriteSignature() {
  bytes_.insert(bytes_.end(), std::begin(kSignature), std::end(kSignature));
}

void ComponentWriter::BeginObject(std::string_view className, std::string_view objectName) {
  WriteShortString(className);
  WriteShortString(objectName);
}

void ComponentWriter::EndObject() {
  WriteByte(0);  // end of the properties
  WriteByte(0);  // no child objects
}

void ComponentWriter::WriteInteger(std::string_view property, int64_t value) {
  WriteShortString(property);
  // Picks the narrowest signed width: 100 fits Int8 and takes two bytes with its tag, 200 takes
  // Int16 as C8 00, and 70000 takes Int32. ReadInteger sign-extends each width back.
  if (value >= std::numeric_limits<int8_t>::min() && value <= std::numeric_limits<int8_t>::max()) {
    WriteTag(StreamValue::Int8);
    WriteLittleEndian(static_cast<uint64_t>(value), 1);
  } else if (value >= std::numeric_limits<int16_t>::min() &&
             value <= std::numeric_limits<int16_t>::max()) {
    WriteTag(StreamValue::Int16);
    WriteLittleEndian(static_cast<uint64_t>(value), 2);
  } else if (value >= std::numeric_limits<int32_t>::min() &&
             value <= std::numeric_limits<int32_t>::max()) {
    WriteTag(StreamValue::Int32);
    WriteLittleEndian(static_cast<uint64_t>(value), 4);
  } else {
    WriteTag(StreamValue::Int64);
    WriteLittleEndian(static_cast<uint64_t>(value), 8);
  }
}

void ComponentWriter::WriteBoolean(std::string_view property, bool value) {
  WriteShortString(property);
  WriteTag(value ? StreamValue::True : StreamValue::False);
}

void ComponentWriter::WriteString(std::string_view property, std::string_view value) {
  WriteShortString(property);
  // A String value carries its length in one byte, so 255 is the most it can hold; anything longer
  // gets a four-byte length instead.
  if (value.size() <= 255) {
    WriteTag(StreamValue::String);
    WriteByte(static_cast<uint8_t>(value.size()));
  } else {
    WriteTag(StreamValue::LString);
    WriteLittleEndian(value.size(), 4);
  }
  bytes_.insert(bytes_.end(), value.begin(), value.end());
}

void ComponentWriter::WriteBinary(std::string_view property, std::span<const uint8_t> value) {
  // Checked before the property name is written, so a throw leaves no partial entry behind. The
  // length field below has only four bytes.
  if (value.size() > std::numeric_limits<uint32_t>::max()) {
    throw GameError("Value too large for the object stream: " + std::string(property));
  }
  WriteShortString(property);
  WriteTag(StreamValue::Binary);
  WriteLittleEndian(value.size(), 4);
  bytes_.insert(bytes_.end(), value.begin(), value.end());
}

void ComponentWriter::BeginCollection(std::string_view property) {
  WriteShortString(property);
  WriteTag(StreamValue::Collection);
}

void ComponentWriter::BeginItem() {
  WriteTag(StreamValue::List);
}

// This 0 closes the record's property list; the reader meets it through EndOfList.
void ComponentWriter::EndItem() {
  WriteByte(0);
}

void ComponentWriter::EndCollection() {
  // A 0 where the reader expects the next record's List tag ends the collection.
  WriteByte(0);
}

// ---------------------------------------------------------------------------------------------

ComponentReader::ComponentReader(std::span<const uint8_t> data, std::string fileName)
    : data_(data), file_(std::move(fileName)) {}

// Reports pos_ as it stands at the call, so a caller that wants a value's own offset must move the
// cursor first, as ReadValueType does.
void ComponentReader::Fail(std::string_view what) const {
  // What is said may quote the file's own names: shown escaped.
  throw GameError("Damaged file \"" + file_ + "\": " + Printable(what) + " (at byte " +
                  std::to_string(pos_) + ")");
}

uint8_t ComponentReader::ReadByte() {
  // pos_ never passes data_.size(), because every read advances it only after this check or the
  // one in ReadBytes.
  if (pos_ >= data_.size()) Fail("the data ends too early");
  return data_[pos_++];
}

std::span<const uint8_t> ComponentReader::ReadBytes(size_t count) {
  // Compares against the bytes left instead of computing pos_ + count, so a huge count cannot wrap
  // around and slip through.
  if (count > data_.size() - pos_) Fail("the data ends too early");
  const auto out = data_.subspan(pos_, count);
  pos_ += count;
  return out;
}

uint64_t ComponentReader::ReadLittleEndian(int size) {
  const auto bytes = ReadBytes(static_cast<size_t>(size));
  uint64_t value = 0;
  // Builds the value from the last byte down, so the stored order is little-endian: bytes 34 12
  // give 0x1234.
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | bytes[static_cast<size_t>(i)];
  return value;
}

std::string ComponentReader::ReadShortString() {
  const uint8_t length = ReadByte();
  const auto bytes = ReadBytes(length);
  return std::string(bytes.begin(), bytes.end());
}

size_t ComponentReader::ReadLength(size_t unitSize) {
  const uint64_t count = ReadLittleEndian(4);
  // Dividing the bytes left by the unit size means the product returned below cannot overflow and
  // always fits in the data. With 10 bytes left and unitSize 2, a count of 6 fails (6 > 5), while
  // 5 returns 10.
  if (count > (data_.size() - pos_) / unitSize) {
    Fail("a length of " + std::to_string(count) + " runs past the end of the data");
  }
  return static_cast<size_t>(count) * unitSize;
}

void ComponentReader::SkipResourceHeader() {
  if (!HasResourceHeader(data_)) throw GameError("Invalid stream format");
  // Offset 3 is just past the 0xFF and the 16-bit 10 that HasResourceHeader checked; the name then
  // runs up to its zero byte.
  pos_ = 3;
  while (ReadByte() != 0) {
  }
  // These are the two flag bytes and four size bytes that WithResourceHeader writes. The size goes
  // unused, and reading goes on with the stream itself.
  ReadBytes(6);
}

void ComponentReader::ReadSignature() {
  const auto signature = ReadBytes(4);
  if (std::memcmp(signature.data(), kSignature, 4) != 0) Fail("no \"TPF0\" object stream");
}

void ComponentReader::ReadObjectHeader(std::string& className, std::string& objectName) {
  // A first byte with its high four bits set is taken as a flags byte, not a name length, and only
  // its low four bits are kept. The integer that follows carries its own tag and is read and
  // dropped.
  if (pos_ < data_.size() && (data_[pos_] & 0xF0) == 0xF0) {
    const uint8_t flags = ReadByte() & 0x0F;
    if (flags & 0x02) {  // the object's position among its parent's children
      ReadInteger(ReadValueType(), "child position");
    }
  }
  className = ReadShortString();
  objectName = ReadShortString();
}

// Looks at the next byte and consumes it only when it is 0, so a false result leaves the next
// item's first byte for its own reader.
bool ComponentReader::EndOfList() {
  if (pos_ >= data_.size()) Fail("the data ends too early");
  if (data_[pos_] != 0) return false;
  ++pos_;
  return true;
}

StreamValue ComponentReader::ReadValueType() {
  const uint8_t tag = ReadByte();
  // Tags above Utf8String, the highest enumerator, are rejected here, so the switches below only
  // ever see known tags.
  if (tag > static_cast<uint8_t>(StreamValue::Utf8String)) {
    // Steps back so the error reports the tag's own offset, not the byte after it.
    --pos_;
    Fail("unknown value type " + std::to_string(tag));
  }
  return static_cast<StreamValue>(tag);
}

int64_t ComponentReader::ReadInteger(StreamValue tag, std::string_view what) {
  switch (tag) {
    case StreamValue::Int8:
      // Each width is read unsigned and narrowed to its signed type, which sign-extends: the Int8
      // byte FF gives -1, and the Int16 bytes 00 80 give -32768.
      return static_cast<int8_t>(ReadLittleEndian(1));
    case StreamValue::Int16:
      return static_cast<int16_t>(ReadLittleEndian(2));
    case StreamValue::Int32:
      return static_cast<int32_t>(ReadLittleEndian(4));
    case StreamValue::Int64:
      return static_cast<int64_t>(ReadLittleEndian(8));
    default:
      // Fail never returns, so no value is needed after the switch.
      Fail(std::string(what) + " is not a whole number but a " + TagName(tag));
  }
}

bool ComponentReader::ReadBoolean(StreamValue tag, std::string_view what) {
  if (tag == StreamValue::False) return false;
  if (tag == StreamValue::True) return true;
  Fail(std::string(what) + " is not a switch but a " + TagName(tag));
}

std::string ComponentReader::ReadText(StreamValue tag, std::string_view what) {
  switch (tag) {
    case StreamValue::String:
    case StreamValue::Ident:
      return ReadShortString();
    case StreamValue::LString: {
      const auto bytes = ReadBytes(ReadLength(1));
      return std::string(bytes.begin(), bytes.end());
    }
    case StreamValue::Utf8String:
      return Utf8ToLatin1(ReadBytes(ReadLength(1)));
    case StreamValue::WString: {
      const auto bytes = ReadBytes(ReadLength(2));
      std::string out;
      out.reserve(bytes.size() / 2);
      // ReadLength(2) returns an even byte count, so bytes[i + 1] always lies inside the span. A
      // unit below 256 keeps its value, so 0x00E9 gives the byte 0xE9 and 0x20AC gives '?'; each
      // half of a surrogate pair becomes its own '?'.
      for (size_t i = 0; i < bytes.size(); i += 2) {
        const uint16_t unit = static_cast<uint16_t>(bytes[i] | (bytes[i + 1] << 8));
        out.push_back(unit < 256 ? static_cast<char>(unit) : '?');
      }
      return out;
    }
    default:
      Fail(std::string(what) + " is not text but a " + TagName(tag));
  }
}

std::span<const uint8_t> ComponentReader::ReadBinary(StreamValue tag, std::string_view what) {
  if (tag != StreamValue::Binary)
    Fail(std::string(what) + " is not binary data but a " + TagName(tag));
  // The returned span views data_ without copying, so it lives only as long as the caller's
  // buffer.
  return ReadBytes(ReadLength(1));
}

void ComponentReader::SkipValue(StreamValue tag) {
  SkipValue(tag, 0);
}

void ComponentReader::SkipValue(StreamValue tag, int depth) {
  // depth counts nested List and Collection values, and objects when reached from SkipObject, so
  // damaged nesting fails after kMaxDepth levels instead of recursing on.
  if (depth > kMaxDepth) Fail("values nested too deeply");
  switch (tag) {
    case StreamValue::Null:
    case StreamValue::False:
    case StreamValue::True:
    case StreamValue::Nil:
      return;
    case StreamValue::Int8:
      ReadBytes(1);
      return;
    case StreamValue::Int16:
      ReadBytes(2);
      return;
    case StreamValue::Int32:
    // Fixed-size types are skipped by width alone: Single shares Int32's four bytes, and Currency
    // and Date share Int64's eight.
    case StreamValue::Single:
      ReadBytes(4);
      return;
    case StreamValue::Int64:
    case StreamValue::Currency:
    case StreamValue::Date:
      ReadBytes(8);
      return;
    case StreamValue::Extended:
      ReadBytes(10);
      return;
    case StreamValue::String:
    case StreamValue::Ident:
      ReadShortString();
      return;
    case StreamValue::Binary:
    case StreamValue::LString:
    case StreamValue::Utf8String:
      ReadBytes(ReadLength(1));
      return;
    case StreamValue::WString:
      ReadBytes(ReadLength(2));
      return;
    case StreamValue::Set:
      // The Set ends at its empty short string, a zero length byte.
      while (!ReadShortString().empty()) {
      }
      return;
    case StreamValue::List:
      while (!EndOfList())
        SkipValue(ReadValueType(), depth + 1);
      return;
    case StreamValue::Collection:
      // Each record goes through BeginItem, which also takes its optional order number, then name
      // and value pairs up to the record's 0. The outer EndOfList consumes the 0 that closes the
      // collection.
      while (!EndOfList()) {
        BeginItem();
        while (!EndOfList()) {
          ReadShortString();
          SkipValue(ReadValueType(), depth + 1);
        }
      }
      return;
  }
  // Every enumerator returns inside the switch, so only a tag value outside them gets here.
  Fail("unknown " + TagName(tag));
}

void ComponentReader::BeginItem() {
  StreamValue tag = ReadValueType();
  // An order number, when present, is an Int8, Int16 or Int32 read and dropped before the List
  // tag. Example: 02 05 01 is order 5 then List, while 01 alone is a record without one.
  if (tag == StreamValue::Int8 || tag == StreamValue::Int16 || tag == StreamValue::Int32) {
    ReadInteger(tag, "record order");
    tag = ReadValueType();
  }
  if (tag != StreamValue::List) Fail("a collection record does not start with a list");
}

void ComponentReader::SkipObject() {
  SkipObject(0);
}

void ComponentReader::SkipObject(int depth) {
  if (depth > kMaxDepth) Fail("objects nested too deeply");
  std::string className, objectName;
  // The names are read only to step past them.
  ReadObjectHeader(className, objectName);
  // Properties come first, up to their 0 byte, then child objects up to theirs, the same order
  // EndObject writes.
  while (!EndOfList()) {
    ReadShortString();
    SkipValue(ReadValueType(), depth + 1);
  }
  while (!EndOfList())
    SkipObject(depth + 1);
}

// ---------------------------------------------------------------------------------------------

bool HasResourceHeader(std::span<const uint8_t> bytes) {
  // Only the first three bytes are examined.
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 10 && bytes[2] == 0;
}

FileBytes ReadCollectionFile(const std::string& path, std::string_view kind) {
  // The 3 is the number of head bytes that HasResourceHeader needs for its check.
  return MapDataFile(path, kMaxCollectionFileSize, kind, 3, [](std::span<const uint8_t> head) {
    if (!HasResourceHeader(head)) throw GameError("Invalid stream format");
  });
}

void WriteCollectionFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string error;
  // WriteFileAtomically reports failure through its return value and fills error with the reason,
  // which is added to the message.
  if (!WriteFileAtomically(path, bytes, error)) {
    throw GameError("Cannot create file \"" + path + "\". " + error);
  }
}

// ---------------------------------------------------------------------------------------------

char LowerCaseChar(char c) {
  const uint8_t b = static_cast<uint8_t>(c);
  // A-Z and 0xC0-0xDE move up by 32, except 0xD7, which stays as it is: 'Q' gives 'q' and 0xC9
  // gives 0xE9.
  if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) {
    return static_cast<char>(b + 32);
  }
  switch (b) {
    case 0x8A:  // S caron
    case 0x8C:  // OE
    case 0x8E:  // Z caron
      // These three lie 16 below their lower-case forms, so 0x8A gives 0x9A.
      return static_cast<char>(b + 16);
    case 0x9F:  // Y diaeresis
      return static_cast<char>(0xFF);
    default:
      return c;
  }
}

bool SameName(std::string_view a, std::string_view b) {
  // Lengths are compared first, since folding works byte for byte and never changes a name's
  // length.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerCaseChar(a[i]) != LowerCaseChar(b[i])) return false;
  }
  return true;
}

int32_t NameBucket(std::string_view name) {
  // Length and two lower-cased bytes go into the sum, so names differing only in case share a
  // bucket. "abc" gives 3 x 16 + 'a' (97) + 'b' (98) = 243, and "ABC" gives the same. A
  // one-character name adds no character, so "x" gives 16.
  uint32_t sum = static_cast<uint32_t>(name.size()) * 16;
  if (name.size() >= 2) {
    sum += static_cast<uint8_t>(LowerCaseChar(name.front()));
    sum += static_cast<uint8_t>(LowerCaseChar(name[name.size() - 2]));
  }
  return static_cast<int32_t>(sum % 256);
}

void NameIndex::Clear() {
  // -1 marks an empty chain, and Find stops there.
  heads_.fill(-1);
  next_.clear();
  names_.clear();
}

void NameIndex::Add(std::string_view name) {
  const int32_t bucket = NameBucket(name);
  // next_[n] keeps the bucket's previous head, so item n becomes the new head and each chain runs
  // from newest to oldest.
  next_.push_back(heads_[static_cast<size_t>(bucket)]);
  // The new item's number is the count before the push, which keeps names_, next_ and the item
  // numbers in step.
  heads_[static_cast<size_t>(bucket)] = static_cast<int32_t>(names_.size());
  names_.emplace_back(name);
}

int32_t NameIndex::Find(std::string_view name) const {
  // Only the name's own bucket is walked; SameName sorts out different names that share that
  // bucket.
  for (int32_t i = heads_[static_cast<size_t>(NameBucket(name))]; i >= 0;
       i = next_[static_cast<size_t>(i)]) {
    if (SameName(names_[static_cast<size_t>(i)], name)) return i;
  }
  return -1;
}

}  // namespace velbrix
