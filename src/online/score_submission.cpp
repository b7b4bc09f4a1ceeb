#include "online/score_submission.h"

#include <exception>
#include <string>

#include "platform/platform.h"

namespace velbrix {

std::string SubmissionText(std::string_view name, int32_t score, std::string_view addText) {
  std::string text = "type=0";
  text += "|name=";
  text += name;
  text += "|score=" + std::to_string(score);
  text += "|key=X";
  text += "|p=";
  text += "|add=";
  text += addText;
  text += "|z=";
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

std::string SubmissionUrl(std::string_view server, std::string_view encoded) {
  return std::string(server) + "/cgi/version.pl" + "?hs&prg=Velbrix&inf=" + std::string(encoded);
}

std::string WorldHighScoreUrl(std::string_view server) {
  return std::string(server) + "/cgi/version.pl" + "?prg=Velbrix&show&type=0";
}

void SendResult(HttpClient& http, std::string_view server, std::string_view name, int32_t score,
                std::string_view addText) {
  const std::string text = SubmissionText(name, score, addText);
  const std::string url = SubmissionUrl(server, BitsToSymbols(TextToBits(text)));
  // The answer is not used, and a result that does not arrive is not reported: the game goes
  // on to the high-score table either way, whatever went wrong.
  try {
    std::string body, error;
    static_cast<void>(http.Get(url, body, error));
  } catch (const std::exception&) {
  }
}

}  // namespace velbrix
