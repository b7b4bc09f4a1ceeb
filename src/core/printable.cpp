#include "core/printable.h"

#include <cstdint>

namespace velbrix {

namespace {

void Escaped(uint8_t byte, std::string& out) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xf];
}

// The length of the well-formed UTF-8 sequence of two or more bytes at the start of `text`
// that is no C1 control; 0 when there is none.
size_t LetterLength(std::string_view text) {
  const auto at = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = at(0);
  size_t length = 0;
  uint8_t low = 0x80, high = 0xbf;  // the range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;  // no UTF-16 surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (text.size() < length || at(1) < low || at(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (at(i) < 0x80 || at(i) > 0xbf) return 0;
  }
  if (lead == 0xc2 && at(1) <= 0x9f) return 0;  // U+0080 to U+009F: the C1 controls
  return length;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<uint8_t>(text.front());
    size_t taken = 1;
    if (byte >= 0x20 && byte < 0x7f) {
      out += static_cast<char>(byte);
    } else if (const size_t length = byte >= 0x80 ? LetterLength(text) : 0; length > 0) {
      out += text.substr(0, length);
      taken = length;
    } else {
      Escaped(byte, out);
    }
    text.remove_prefix(taken);
  }
  return out;
}

}  // namespace velbrix
