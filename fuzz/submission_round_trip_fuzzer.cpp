// The result encoding, both ways: any name, score and additional text make a text of the fixed
// fields filled to a multiple of five characters, whose symbols are all of the alphabet and
// decode back to exactly that text. Any string of bits is encoded as the same bits filled at the
// front.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "online/score_submission.h"

namespace {

using velbrix::kSubmissionAlphabet;
using velbrix::fuzz::Require;

// The symbols back to bits: five a symbol, the first one weighing 16. Empty for a character
// that is not a symbol.
std::optional<std::string> SymbolsToBits(const std::string& symbols) {
  std::string bits;
  for (char c : symbols) {
    const size_t v = kSubmissionAlphabet.find(c);
    if (v == std::string::npos) return std::nullopt;
    for (int k = 4; k >= 0; --k)
      bits += ((v >> k) & 1) ? '1' : '0';
  }
  return bits;
}

// Bits back to 8-bit characters, after the fill at the front (which must be zeros).
std::optional<std::string> BitsToText(const std::string& bits) {
  const size_t fill = bits.size() % 8;
  if (bits.find('1') < fill) return std::nullopt;
  std::string text;
  for (size_t i = fill; i < bits.size(); i += 8) {
    int code = 0;
    for (size_t k = 0; k < 8; ++k)
      code = code * 2 + (bits[i + k] == '1');
    text += static_cast<char>(code);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string name = input.ConsumeRandomLengthString(300);
  const std::string add = input.ConsumeRandomLengthString(300);
  const int32_t score = input.ConsumeIntegral<int32_t>();

  const std::string text = velbrix::SubmissionText(name, score, add);
  const std::string fields =
      "type=0|name=" + name + "|score=" + std::to_string(score) + "|key=X|p=|add=" + add + "|z=";
  Require(text.size() % 5 == 0 && text.size() - fields.size() < 5 &&
              text.compare(0, fields.size(), fields) == 0 &&
              text.find_first_not_of('0', fields.size()) == std::string::npos,
          "the text is not the fields filled with zeros");

  const std::string bits = velbrix::TextToBits(text);
  Require(bits.size() == 8 * text.size() && bits.find_first_not_of("01") == std::string::npos,
          "not eight bits a character");
  const std::string symbols = velbrix::BitsToSymbols(bits);
  Require(symbols.size() == bits.size() / 5, "not one symbol for five bits");
  const auto decodedBits = SymbolsToBits(symbols);
  Require(decodedBits.has_value(), "a character outside the alphabet: " + symbols);
  Require(*decodedBits == bits, "the symbols do not decode to the bits");
  Require(BitsToText(*decodedBits) == text, "the bits do not decode to the text");

  // Any bits at all, as the encoding takes them: each character that is not "0" counts as 1.
  const std::string raw = input.ConsumeRemainingBytesAsString();
  std::string plain;
  for (char c : raw)
    plain += c != '0' ? '1' : '0';
  const auto again = SymbolsToBits(velbrix::BitsToSymbols(raw));
  Require(again.has_value() && again->size() == (raw.size() + 4) / 5 * 5 &&
              again->compare(again->size() - plain.size(), plain.size(), plain) == 0 &&
              again->find('1') >= again->size() - plain.size(),
          "bits do not survive the encoding");
  return 0;
}
