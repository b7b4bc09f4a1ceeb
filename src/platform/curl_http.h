#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace velbrix {

// The game's HTTP client: one GET at a time on the calling thread, with the request headers the
// score server expects, no proxy, cookies allowed, and bounded waits so that a silent server
// cannot hold the game for good.
class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  bool Get(const std::string& url, std::string& body, std::string& error) override;

  int32_t ConnectTimeoutMs = 3000;  // to have a connection
  int32_t RequestTimeoutMs = 6000;  // for the whole request, answer included
  size_t MaxLineLength = 16384;     // an answer line longer than this is an error
  // An answer larger than this is an error, and the transfer stops there: the game reads
  // nothing from the answer, and a server that sends without end must not fill the memory.
  size_t MaxBodySize = 64 * 1024;

  // Requests started so far, answered or not.
  int32_t RequestCount() const { return requests_; }

 private:
  int32_t requests_ = 0;
};

}  // namespace velbrix
