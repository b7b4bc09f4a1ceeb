#pragma once

// The world table over HTTP: results arrive at /cgi/version.pl?hs&prg=Velbrix&inf=..., the
// table is shown at /cgi/version.pl?prg=Velbrix&show&type=0 (and as JSON), /health answers.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "settings.h"
#include "store.h"

namespace httplib {
class Server;
}

namespace velbrix::scores {

class ScoreService {
 public:
  // The clock is the server's idea of now, in seconds since 1970 (tests may set it).
  ScoreService(const Settings& settings, ResultStore& store,
               std::function<int64_t()> clock = nullptr);
  ~ScoreService();
  ScoreService(const ScoreService&) = delete;
  ScoreService& operator=(const ScoreService&) = delete;

  // Binds the listening address; the port chosen when the settings ask for 0. Throws with a
  // message when the address cannot be had.
  int Bind();
  // Serves until Stop; the requests under way are finished first.
  void Serve();
  void Stop();

 private:
  class Http;
  struct Answer {
    int Status;
    std::string Body;
    const char* Type;
  };

  Answer Submit(const std::string& address, const std::string& prg, size_t infCount,
                const std::string& inf);
  Answer Table(const std::string& period, const std::string& page, bool json);
  bool TakeRateSlot(const std::string& address, int64_t now);

  Settings settings_;
  ResultStore& store_;
  std::function<int64_t()> clock_;
  std::unique_ptr<Http> http_;

  // Pages as last drawn, dropped whenever a result is stored, and redrawn after a few seconds
  // anyway, so that a result removed by the admin command leaves the page soon.
  struct CachedPage {
    std::string Body;
    std::chrono::steady_clock::time_point Drawn;
  };
  std::mutex cacheMutex_;
  std::map<std::string, CachedPage> cache_;
  uint64_t generation_ = 0;

  // Results taken from each address in the current minute.
  std::mutex rateMutex_;
  int64_t rateMinute_ = -1;
  std::map<std::string, int> rateCounts_;

  std::mutex logMutex_;
};

}  // namespace velbrix::scores
