#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velbrix {

class HttpClient;

// Where the online high-score page lives, and the maker's web site: build settings.
inline constexpr const char* kDefaultScoreServer = VELBRIX_SCORE_SERVER;
inline constexpr const char* kMakerWebSite = VELBRIX_WEBSITE;

// The 32 symbols of the result encoding: capitals without I, O and Z, digits without 0.
inline constexpr std::string_view kSubmissionAlphabet = "ABCDEFGHJKLMNPQRSTUVWXY123456789";

// The text of a result: its fields in a fixed order, filled with "0" to a multiple of five
// characters. The name and the additional text go in as typed.
std::string SubmissionText(std::string_view name, int32_t score, std::string_view addText);

// Each 8-bit character as eight "0"/"1" digits, the most significant first.
std::string TextToBits(std::string_view text);

// Groups of five bits (the front filled with "0" to a multiple of five) as alphabet symbols.
std::string BitsToSymbols(std::string_view bits);

// The request that sends a result, and the world high-score page.
std::string SubmissionUrl(std::string_view server, std::string_view encoded);
std::string WorldHighScoreUrl(std::string_view server);

// Sends a result to the online high-score page of `server`. Whatever the answer, or none, the
// game goes on: nothing is reported.
void SendResult(HttpClient& http, std::string_view server, std::string_view name, int32_t score,
                std::string_view addText);

}  // namespace velbrix
