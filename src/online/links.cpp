#include "online/links.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "shell/form.h"

namespace velbrix {

namespace {

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

std::string LinkFileAddress(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  // A link file is a few short lines; a huge one is no link file.
  for (int n = 0; n < 1000 && std::getline(in, line); ++n) {
    if (line.size() > 4096) return {};
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
      line.pop_back();
    if (!StartsWithNoCase(line, "URL=")) continue;
    std::string url = line.substr(4);
    const bool web = StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
      return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\\';
    });
    return web && clean ? url : std::string();
  }
  return {};
}

void TMForm::OpenUrl(const std::string& url) {
  // Whether a browser came up is not reported: the game goes on either way.
  Host.GetShell().OpenUrl(url);
}

void TMForm::OpenPlayUrl() {
  // "play.url" in the working folder is a link file; this system opens the address it holds.
  const std::string address = LinkFileAddress("play.url");
  if (!address.empty()) Host.GetShell().OpenUrl(address);
}

}  // namespace velbrix
