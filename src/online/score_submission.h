#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "result_code/result_code.h"

namespace velbrix {

class HttpClient;

// Where the online high-score page lives, and the maker's web site: build settings.
inline constexpr const char* kDefaultScoreServer = VELBRIX_SCORE_SERVER;
inline constexpr const char* kMakerWebSite = VELBRIX_WEBSITE;

// The request that sends a result, and the world high-score page.
std::string SubmissionUrl(std::string_view server, std::string_view encoded);
std::string WorldHighScoreUrl(std::string_view server);

// Sends a result to the online high-score page of `server`. Whatever the answer, or none, the
// game goes on: nothing is reported.
void SendResult(HttpClient& http, std::string_view server, std::string_view name, int32_t score,
                std::string_view addText);

}  // namespace velbrix
