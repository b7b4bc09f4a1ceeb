#pragma once

// The text a result travels in from the game to the world table: its fields in a fixed order,
// turned into a string of 32 symbols that needs no escaping in a URL. The game writes it and the
// score server reads it back, both through this one library.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velbrix {

// The 32 symbols of the result encoding: capitals without I, O and Z, digits without 0.
inline constexpr std::string_view kSubmissionAlphabet = "ABCDEFGHJKLMNPQRSTUVWXY123456789";

// The text of a result: its fields in a fixed order, filled with "0" to a multiple of five
// characters. The name and the additional text go in as typed.
std::string SubmissionText(std::string_view name, int32_t score, std::string_view addText);

// Each 8-bit character as eight "0"/"1" digits, the most significant first.
std::string TextToBits(std::string_view text);

// Groups of five bits (the front filled with "0" to a multiple of five) as alphabet symbols.
std::string BitsToSymbols(std::string_view bits);

// The symbols the game sends for a result.
std::string EncodeResult(std::string_view name, int32_t score, std::string_view addText);

// A result as read back: the 8-bit name and additional text exactly as the game wrote them.
struct ResultFields {
  std::string Name;
  int32_t Score = 0;
  std::string AddText;
  bool operator==(const ResultFields&) const = default;
};

// What reading a result gave: the fields, or why the input is not one.
struct DecodedResult {
  std::optional<ResultFields> Fields;
  std::string Error;
};

// The symbols back to the 8-bit text, strictly: only alphabet symbols, as many as a whole number
// of characters gives, and the front fill all zero. Empty on refusal, with the reason.
std::optional<std::string> SymbolsToText(std::string_view symbols, std::string* error = nullptr);

// The fields of a result text, in the order and form SubmissionText writes them. A name or
// additional text holding "|" or "=" is read back as written; a text that splits into its fields
// in more than one way is refused.
DecodedResult ParseSubmissionText(std::string_view text);

// Both steps: the symbols of a request to the fields of the result.
DecodedResult DecodeResult(std::string_view symbols);

}  // namespace velbrix
