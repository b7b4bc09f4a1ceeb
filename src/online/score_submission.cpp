#include "online/score_submission.h"

#include <exception>
#include <string>

#include "platform/platform.h"

namespace velbrix {

std::string SubmissionUrl(std::string_view server, std::string_view encoded) {
  return std::string(server) + "/cgi/version.pl" + "?hs&prg=Velbrix&inf=" + std::string(encoded);
}

std::string WorldHighScoreUrl(std::string_view server) {
  return std::string(server) + "/cgi/version.pl" + "?prg=Velbrix&show&type=0";
}

void SendResult(HttpClient& http, std::string_view server, std::string_view name, int32_t score,
                std::string_view addText) {
  const std::string url = SubmissionUrl(server, EncodeResult(name, score, addText));
  // The answer is not used, and a result that does not arrive is not reported: the game goes
  // on to the high-score table either way, whatever went wrong.
  try {
    std::string body, error;
    static_cast<void>(http.Get(url, body, error));
  } catch (const std::exception&) {
  }
}

}  // namespace velbrix
