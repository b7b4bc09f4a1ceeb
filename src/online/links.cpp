/*
 * Finds the http or https address in a link file. The file is opened as a RegularFile and refused
 * if it is not a regular file or exceeds kMaxLinkFileSize. It is then scanned line by line for the
 * first "URL=" line, whose value is returned only if it is a web address with no spaces, control
 * characters, quotes or backslashes.
 */
#include "online/links.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <vector>

#include "core/regular_file.h"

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
  RegularFile file(path);
  std::vector<uint8_t> bytes;
  std::string refused;
  // Reports go to standard error only for these refusals. A file that simply fails to open yields
  // empty text and an empty result.
  if (file.NotRegular()) {
    refused = file.Error();
  } else if (file.IsOpen() && file.Size() > kMaxLinkFileSize) {
    refused = TooLargeText(file.Size(), kMaxLinkFileSize, "a link file");
  } else if (file.IsOpen() && file.Read(kMaxLinkFileSize + 1, bytes) &&
             bytes.size() > kMaxLinkFileSize) {
    refused = TooLargeText(bytes.size(), kMaxLinkFileSize, "a link file");
  }
  if (!refused.empty()) {
    std::fprintf(stderr, "velbrix: %s: %s; nothing is opened\n", path.c_str(), refused.c_str());
    return {};
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  size_t at = 0;
  // A link file is a few short lines; a huge one is no link file.
  for (int n = 0; n < 1000 && at < text.size(); ++n) {
    // A last line without a newline runs to the end of the text.
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string line(text.substr(at, end - at));
    at = end + 1;
    // Any line over 4096 characters before a "URL=" line ends the search with no address.
    if (line.size() > 4096) return {};
    // Trailing carriage returns and spaces are stripped, so CRLF files match.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
      line.pop_back();
    if (!StartsWithNoCase(line, "URL=")) continue;
    std::string url = line.substr(4);
    const bool web = StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
      return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\\';
    });
    // The first "URL=" line decides. If its value is rejected, the result is empty even if later
    // lines would pass.
    return web && clean ? url : std::string();
  }
  return {};
}

}  // namespace velbrix
