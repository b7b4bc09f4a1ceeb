#pragma once

// A minimal XM module built byte by byte for the music tests: no instruments, one empty pattern
// played at every position of the order list.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace velbrix::testing {

inline std::vector<uint8_t> TinyXm(int orders, int rows = 4, int speed = 3, int bpm = 125) {
  std::vector<uint8_t> b;
  auto text = [&](const std::string& s, size_t size) {
    for (size_t i = 0; i < size; ++i)
      b.push_back(i < s.size() ? s[i] : 0);
  };
  auto u16 = [&](int v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  };
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i)
      b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  text("Extended Module: ", 17);
  text("tiny", 20);
  b.push_back(0x1A);
  text("velbrix tests", 20);
  u16(0x0104);  // format version
  u32(276);     // header size, counted from this field
  u16(orders);  // song length
  u16(0);       // restart position
  u16(2);       // channels
  u16(1);       // patterns
  u16(0);       // instruments
  u16(1);       // linear frequency table
  u16(speed);   // ticks per row
  u16(bpm);
  for (int i = 0; i < 256; ++i)
    b.push_back(0);  // every order plays pattern 0
  // The pattern: header length, packing type, rows, packed size 0 (all rows empty).
  u32(9);
  b.push_back(0);
  u16(rows);
  u16(0);
  return b;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace velbrix::testing
