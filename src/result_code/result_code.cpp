/*
 * Turns a result into the symbol string and back. SubmissionText places the fields between fixed
 * markers and fills the text to a multiple of five characters; EncodeResult then spells it as bits
 * and the bits as symbols. DecodeResult runs the reverse: SymbolsToText unpacks the symbols
 * through the kSymbolValues table, and ParseSubmissionText accepts the text only when the score
 * fields fit in exactly one place.
 */
#include "result_code/result_code.h"

#include <array>
#include <charconv>
#include <vector>

namespace velbrix {
namespace {

// ParseSubmissionText looks for these same markers, so changing one changes both sides of the
// format.
constexpr std::string_view kHead = "type=0|name=";
constexpr std::string_view kScoreKey = "|score=";
constexpr std::string_view kMiddle = "|key=X|p=|add=";
constexpr std::string_view kTail = "|z=";

// The value of each byte as a symbol, kNotASymbol for bytes outside the alphabet.
constexpr uint8_t kNotASymbol = 0xFF;
// Every byte starts as kNotASymbol and only the alphabet's bytes get their index, so one lookup
// tells the decoder whether a byte is a symbol.
constexpr std::array<uint8_t, 256> SymbolValues() {
  std::array<uint8_t, 256> values{};
  for (auto& v : values)
    v = kNotASymbol;
  for (size_t i = 0; i < kSubmissionAlphabet.size(); ++i)
    values[static_cast<unsigned char>(kSubmissionAlphabet[i])] = static_cast<uint8_t>(i);
  return values;
}
constexpr std::array<uint8_t, 256> kSymbolValues = SymbolValues();

// A score as the game writes it: "-" only before a non-zero number, no leading zeros, within
// 32 bits.
std::optional<int32_t> ParseScore(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  int32_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  // The round trip refuses forms the game never writes: "007" parses as 7 but prints as "7", and
  // "-0" prints as "0".
  if (std::to_string(value) != digits) return std::nullopt;
  return value;
}

DecodedResult Refuse(std::string why) {
  return DecodedResult{std::nullopt, std::move(why)};
}

}  // namespace

std::string SubmissionText(std::string_view name, int32_t score, std::string_view addText) {
  std::string text(kHead);
  text += name;
  text += kScoreKey;
  text += std::to_string(score);
  text += kMiddle;
  text += addText;
  text += kTail;
  // Five 8-bit characters make 40 bits, eight whole symbols, so this text never needs front fill:
  // 23 characters get two '0's, giving 200 bits and 40 symbols.
  while (text.size() % 5 != 0)
    text += '0';
  return text;
}

std::string TextToBits(std::string_view text) {
  std::string bits;
  bits.reserve(text.size() * 8);
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    for (int bit = 7; bit >= 0; --bit)
      bits += ((code >> bit) & 1) ? '1' : '0';
  }
  return bits;
}

std::string BitsToSymbols(std::string_view bits) {
  // Eight bits 01000001 become 0001000001, read as the groups 00010 and 00001, the symbols at
  // index 2 and 1. Any digit other than '0' counts as a one.
  std::string padded(bits.size() % 5 == 0 ? 0 : 5 - bits.size() % 5, '0');
  padded += bits;
  std::string symbols;
  symbols.reserve(padded.size() / 5);
  for (size_t i = 0; i < padded.size(); i += 5) {
    int v = 0;
    for (int k = 0; k < 5; ++k) {
      if (padded[i + k] != '0') v += 1 << (4 - k);
    }
    symbols += kSubmissionAlphabet[v];
  }
  return symbols;
}

std::string EncodeResult(std::string_view name, int32_t score, std::string_view addText) {
  return BitsToSymbols(TextToBits(SubmissionText(name, score, addText)));
}

std::optional<std::string> SymbolsToText(std::string_view symbols, std::string* error) {
  auto refuse = [error](const char* why) -> std::optional<std::string> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  // Two symbols carry 10 bits, one character and 2 fill bits; three symbols carry 15 bits, one
  // character and 7 fill bits, and are refused.
  const size_t bitCount = symbols.size() * 5;
  const size_t chars = bitCount / 8;
  const size_t fill = bitCount - chars * 8;
  // The encoder puts at most four fill bits in front; more means a symbol too many.
  if (fill >= 5) return refuse("the length holds no whole number of characters");
  std::string text;
  text.reserve(chars);
  uint32_t acc = 0;
  size_t held = 0;
  bool first = true;
  for (char s : symbols) {
    const uint8_t v = kSymbolValues[static_cast<unsigned char>(s)];
    if (v == kNotASymbol) return refuse("a character outside the 32 symbols");
    acc = (acc << 5) | v;
    held += 5;
    // Only the first symbol can hold fill, which is at most four bits. With 2 fill bits its value
    // must be below 8; those bits are then dropped, leaving 3 data bits in acc.
    if (first) {
      // The front fill must be zero bits.
      if (fill > 0 && (acc >> (5 - fill)) != 0) return refuse("the front fill is not zero");
      held -= fill;
      acc &= (1u << held) - 1;
      first = false;
    }
    if (held >= 8) {
      held -= 8;
      text += static_cast<char>((acc >> held) & 0xFF);
      acc &= (1u << held) - 1;
    }
  }
  return text;
}

DecodedResult ParseSubmissionText(std::string_view text) {
  if (text.size() % 5 != 0) return Refuse("the text is not filled to a multiple of five");
  if (text.substr(0, kHead.size()) != kHead)
    return Refuse("the text does not begin with the type and name");
  // The fill holds no "|", so the last "|z=" is the real one.
  const size_t tail = text.rfind(kTail);
  if (tail == std::string_view::npos || tail < kHead.size())
    return Refuse("the closing field is missing");
  const std::string_view fill = text.substr(tail + kTail.size());
  if (fill.size() > 4 || fill.find_first_not_of('0') != std::string_view::npos)
    return Refuse("the fill after the closing field is not zeros");
  const std::string_view body = text.substr(kHead.size(), tail - kHead.size());

  // body = name "|score=" digits "|key=X|p=|add=" add. Every place the score's fields fit is a
  // way to read it; only one may be.
  std::vector<ResultFields> readings;
  // Each "|score=" is tried with the nearest "|key=X|p=|add=" after it. If none follows one
  // occurrence, none follows a later one, so the loop stops. A name holding
  // "|score=1|key=X|p=|add=" gives two readings and is refused.
  for (size_t at = body.find(kScoreKey); at != std::string_view::npos;
       at = body.find(kScoreKey, at + 1)) {
    const size_t digitsFrom = at + kScoreKey.size();
    const size_t middle = body.find(kMiddle, digitsFrom);
    if (middle == std::string_view::npos) break;
    const auto score = ParseScore(body.substr(digitsFrom, middle - digitsFrom));
    if (!score) continue;
    readings.push_back(ResultFields{std::string(body.substr(0, at)), *score,
                                    std::string(body.substr(middle + kMiddle.size()))});
  }
  if (readings.empty()) return Refuse("the score fields are missing or malformed");
  if (readings.size() > 1) return Refuse("the fields can be read in more than one way");
  return DecodedResult{std::move(readings.front()), {}};
}

DecodedResult DecodeResult(std::string_view symbols) {
  std::string error;
  const auto text = SymbolsToText(symbols, &error);
  if (!text) return Refuse(error);
  return ParseSubmissionText(*text);
}

}  // namespace velbrix
