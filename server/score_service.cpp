/*
 * Serves the world table over HTTP on a cpp-httplib server whose per-connection loop is replaced,
 * so that each request must arrive within a deadline and a byte budget. The constructor sets up
 * three routes. /cgi/version.pl goes to Submit or Table depending on its query parameters,
 * /api/scores goes to Table as JSON, and /health probes the store with a Count. Submit checks the
 * program name, a block on the address, a per-minute rate, and the decoded fields, then adds the
 * result through the store with a duplicate window. A stored result clears the page cache and
 * bumps a generation counter. Table keeps rendered pages for a short time, but keeps a freshly
 * drawn page only if no result was stored while it was being drawn. Bind must run before Serve,
 * and Stop ends Serve.
 */
#include "score_service.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "result_code/result_code.h"
#include "world_page.h"

namespace velbrix::scores {
namespace {

using Clock = std::chrono::steady_clock;

// Age past which a cached page is drawn again, even when no result was stored in the meantime.
constexpr auto kCacheLife = std::chrono::seconds(10);

// Returns the milliseconds left before the deadline, clamped to 0..2^30 so the value fits poll's
// int. A passed deadline gives 0, which makes poll return at once. For example, 1500 ms ahead
// gives 1500, and 20 ms past gives 0.
int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::clamp<int64_t>(left.count(), 0, 1 << 30));
}

// Returns true only when poll reports the socket ready, and false on a timeout or an error. An
// interrupted poll starts over with the full wait again.
bool WaitFor(int sock, short events, int milliseconds) {
  pollfd p{sock, events, 0};
  for (;;) {
    const int r = poll(&p, 1, milliseconds);
    if (r < 0 && errno == EINTR) continue;
    return r > 0;
  }
}

// Gives the numeric text of an IPv4 or IPv6 address. For any other family the buffer is never
// written, so the result is empty.
std::string PeerText(const sockaddr_storage& a) {
  char text[INET6_ADDRSTRLEN] = "";
  if (a.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(a).sin_addr, text, sizeof text);
  } else if (a.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(a).sin6_addr, text, sizeof text);
  }
  return text;
}

// Gives the port in host byte order, or 0 for families other than IPv4 and IPv6.
int PortOf(const sockaddr_storage& a) {
  if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
  if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
  return 0;
}

// A connection whose every request must arrive whole, headers and body, within a deadline and a
// byte budget: a client that sends a byte a second, or sends without end, is dropped, and holds
// a worker no longer than the deadline.
class BoundedStream final : public httplib::Stream {
 public:
  BoundedStream(int sock, size_t maxBytes) : sock_(sock), maxBytes_(maxBytes) {}

  // Each request gets a fresh budget, but bytes of a pipelined next request that were read along
  // with the previous one count against it. For example, with maxBytes 8192 and 300 bytes carried
  // over, only 7892 more bytes may come from the socket.
  void StartRequest(Clock::time_point deadline) {
    deadline_ = deadline;
    // What is already buffered belongs to the new request.
    taken_ = end_ - begin_;
  }
  // Lets the connection loop skip the keep-alive wait when the next request is already in hand.
  bool HasBuffered() const { return end_ > begin_; }

  // Buffered bytes make the stream readable without a system call. Otherwise the wait lasts only
  // until the request's deadline.
  bool is_readable() const override {
    return HasBuffered() || WaitFor(sock_, POLLIN, MillisecondsUntil(deadline_));
  }
  // Each write waits up to five seconds for room, the same limit that set_write_timeout gives in
  // the constructor.
  bool is_writable() const override { return WaitFor(sock_, POLLOUT, 5000); }

  // Refills the buffer from the socket only once it is empty. It returns -1 when the budget is
  // spent or the deadline passes, and that makes httplib fail the request. A recv of 0 (the peer
  // closed) or an error is passed through unchanged.
  ssize_t read(char* ptr, size_t size) override {
    if (!HasBuffered()) {
      if (taken_ >= maxBytes_) return -1;
      if (!WaitFor(sock_, POLLIN, MillisecondsUntil(deadline_))) return -1;
      // Each recv is capped at the budget left, so a request never brings more than maxBytes. For
      // example, with 8000 of 8192 bytes taken, at most 192 are read.
      const size_t room = std::min(sizeof buffer_, maxBytes_ - taken_);
      ssize_t n;
      do {
        n = recv(sock_, buffer_, room, 0);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) return n;
      begin_ = 0;
      end_ = static_cast<size_t>(n);
      taken_ += static_cast<size_t>(n);
    }
    // Hands out at most what the caller asked for; any rest stays buffered for the next call.
    const size_t n = std::min(size, end_ - begin_);
    std::copy_n(buffer_ + begin_, n, ptr);
    begin_ += n;
    return static_cast<ssize_t>(n);
  }

  // Makes one send per call, so a partial send returns a short count. MSG_NOSIGNAL makes a closed
  // peer produce an error instead of SIGPIPE.
  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t n;
    do {
      n = send(sock_, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
  }

  // If getpeername fails, ip and port keep whatever values the caller passed in.
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    if (getpeername(sock_, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
      ip = PeerText(a);
      port = PortOf(a);
    }
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    if (getsockname(sock_, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
      ip = PeerText(a);
      port = PortOf(a);
    }
  }
  socket_t socket() const override { return sock_; }

 private:
  int sock_;
  size_t maxBytes_;
  Clock::time_point deadline_{};
  // Bytes received from the socket for the current request, including any carried over from the
  // previous one.
  size_t taken_ = 0;
  char buffer_[4096];
  // The unread part of buffer_ is [begin_, end_).
  size_t begin_ = 0, end_ = 0;
};

// Byte values 0 to 31 fail and all others pass, so UTF-8 bytes of 128 and up are accepted. An
// empty text passes.
bool AllPrintable(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 32; });
}

}  // namespace

class ScoreService::Http final : public httplib::Server {
 public:
  Http(size_t maxBytes, int requestSeconds)
      : maxBytes_(maxBytes), requestSeconds_(requestSeconds) {}

 private:
  // Replaces httplib's per-connection loop and serves up to 100 requests on one connection. After
  // the first request it waits keep_alive_timeout for more bytes, unless some are already
  // buffered. Each request gets its own deadline of RequestSeconds.
  bool process_and_close_socket(socket_t sock) override {
    // The headers and the body go out in separate writes; without this the body would wait
    // for the client's delayed acknowledgement of the headers.
    const int on = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    BoundedStream stream(sock, maxBytes_);
    bool ok = false;
    constexpr int kRequestsPerConnection = 100;
    for (int count = 0; count < kRequestsPerConnection; ++count) {
      if (count > 0 && !stream.HasBuffered() &&
          !WaitFor(sock, POLLIN, static_cast<int>(keep_alive_timeout_sec_ * 1000)))
        break;
      stream.StartRequest(Clock::now() + std::chrono::seconds(requestSeconds_));
      // A request is also marked last once the listening socket is gone, as after Stop. The answer
      // then closes the connection instead of waiting for more requests.
      const bool last = count + 1 == kRequestsPerConnection || svr_sock_ == INVALID_SOCKET;
      bool closed = false;
      ok = process_request(stream, last, closed, nullptr);
      if (!ok || closed || last) break;
    }
    // The socket is shut down before it is closed, so the peer sees the end of the connection even
    // if the descriptor is somehow shared.
    shutdown(sock, SHUT_RDWR);
    close(sock);
    return ok;
  }

  size_t maxBytes_;
  int requestSeconds_;
};

ScoreService::ScoreService(const Settings& settings, ResultStore& store,
                           std::function<int64_t()> clock)
    : settings_(settings), store_(store), clock_(std::move(clock)) {
  // With no clock given, the wall clock in whole seconds is used.
  if (!clock_) clock_ = [] { return static_cast<int64_t>(std::time(nullptr)); };
  http_ = std::make_unique<Http>(static_cast<size_t>(settings_.MaxRequestBytes),
                                 settings_.RequestSeconds);
  // A worker stays on its connection for as long as the loop above runs, so Threads limits how
  // many connections are served at once.
  const size_t threads = static_cast<size_t>(settings_.Threads);
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // The payload limit is set to the same value as the stream's byte budget.
  http_->set_payload_max_length(static_cast<size_t>(settings_.MaxRequestBytes));
  http_->set_read_timeout(settings_.RequestSeconds, 0);
  http_->set_write_timeout(5, 0);
  // A worker stays with its connection while it is open: an idle one is let go soon.
  http_->set_keep_alive_timeout(2);

  auto reply = [](httplib::Response& res, const Answer& a) {
    res.status = a.Status;
    res.set_content(a.Body, a.Type);
  };
  // If both hs and show are present, hs wins; with neither the answer is 404. The count of inf
  // values is passed so that Submit can refuse zero or several results.
  http_->Get("/cgi/version.pl", [this, reply](const httplib::Request& req, httplib::Response& res) {
    if (req.has_param("hs")) {
      reply(res, Submit(req.remote_addr, req.get_param_value("prg"),
                        req.get_param_value_count("inf"), req.get_param_value("inf")));
    } else if (req.has_param("show")) {
      reply(res, Table(req.get_param_value("period"), req.get_param_value("page"),
                       req.get_param_value("format") == "json"));
    } else {
      reply(res, {404, "Not found\n", "text/plain"});
    }
  });
  http_->Get("/api/scores", [this, reply](const httplib::Request& req, httplib::Response& res) {
    reply(res, Table(req.get_param_value("period"), req.get_param_value("page"), true));
  });
  // A Count query serves as the database probe. Any exception from the store turns into 503 along
  // with its message.
  http_->Get("/health", [this](const httplib::Request&, httplib::Response& res) {
    try {
      static_cast<void>(store_.Count(clock_()));
      res.set_content("ok\n", "text/plain");
    } catch (const std::exception& e) {
      res.status = 503;
      res.set_content(std::string("database: ") + e.what() + "\n", "text/plain");
    }
  });
  // Any other exception thrown by a handler becomes a bare 500, with no details sent to the
  // client.
  http_->set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, const std::exception_ptr&) {
        res.status = 500;
        res.set_content("Server error\n", "text/plain");
      });
  // Logs one line per request with a UTC timestamp, and cuts the target to 300 characters.
  // logMutex_ keeps these lines from interleaving with Submit's failure messages.
  http_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &tm);
    std::string target = req.target.size() > 300 ? req.target.substr(0, 300) + "..." : req.target;
    std::lock_guard lock(logMutex_);
    std::fprintf(stderr, "%s %s \"%s %s\" %d %zu\n", when, req.remote_addr.c_str(),
                 req.method.c_str(), target.c_str(), res.status, res.body.size());
  });
}

ScoreService::~ScoreService() = default;

int ScoreService::Bind() {
  // With port 0 the operating system picks the port, and it is written back into settings_.
  if (settings_.Port == 0) {
    const int port = http_->bind_to_any_port(settings_.Host);
    if (port < 0) throw std::runtime_error("cannot listen on " + settings_.Host);
    settings_.Port = port;
    return port;
  }
  if (!http_->bind_to_port(settings_.Host, settings_.Port))
    throw std::runtime_error("cannot listen on " + settings_.Host + ":" +
                             std::to_string(settings_.Port));
  return settings_.Port;
}

void ScoreService::Serve() {
  http_->listen_after_bind();
}

void ScoreService::Stop() {
  http_->stop();
}

// Counts results in fixed windows of one clock minute, and all counts are cleared when the minute
// changes. An address can therefore land up to twice the limit across a minute boundary. Refused
// calls still increase the count. For example, with a limit of 10 and now = 125 (minute 2), the
// eleventh call in that minute returns false.
bool ScoreService::TakeRateSlot(const std::string& address, int64_t now) {
  std::lock_guard lock(rateMutex_);
  if (now / 60 != rateMinute_) {
    rateMinute_ = now / 60;
    rateCounts_.clear();
  }
  return ++rateCounts_[address] <= settings_.ResultsPerMinute;
}

// Checks run from cheapest to dearest. The block lookup comes before the rate slot, so a blocked
// address takes no slot. Malformed results are decoded only after a slot is taken, so they count
// toward the rate.
ScoreService::Answer ScoreService::Submit(const std::string& address, const std::string& prg,
                                          size_t infCount, const std::string& inf) {
  if (prg != "Velbrix") return {400, "Not a Velbrix result\n", "text/plain"};
  if (infCount != 1) return {400, "One result a request\n", "text/plain"};
  const int64_t now = clock_();
  if (store_.IsBlocked(address)) return {403, "Refused\n", "text/plain"};
  if (!TakeRateSlot(address, now)) return {429, "Too many results, wait a minute\n", "text/plain"};
  const DecodedResult decoded = DecodeResult(inf);
  if (!decoded.Fields) return {400, "Not a result: " + decoded.Error + "\n", "text/plain"};
  const ResultFields& f = *decoded.Fields;
  // What the game can send: a name of at most 10 typed characters, an additional text of at
  // most 10, and a score a game can reach.
  if (f.Score < 0 || f.Score > settings_.MaxScore)
    return {400, "The score is out of range\n", "text/plain"};
  if (f.Name.size() > 10 || !AllPrintable(f.Name))
    return {400, "The name is longer than 10 characters or holds control characters\n",
            "text/plain"};
  if (f.AddText.size() > 10 || !AllPrintable(f.AddText))
    return {400, "The country is longer than 10 characters or holds control characters\n",
            "text/plain"};
  // A window of 0 gives INT64_MAX, so no row has received >= since and nothing counts as a
  // duplicate. For example, now 1000 with a window of 60 gives since 940.
  const int64_t since =
      settings_.DuplicateWindowSeconds > 0 ? now - settings_.DuplicateWindowSeconds : INT64_MAX;
  AddOutcome outcome;
  // A store failure is logged and answered with 503. The rate slot stays taken.
  try {
    outcome = store_.Add(NewResult{f, now, address}, since);
  } catch (const std::exception& e) {
    std::lock_guard lock(logMutex_);
    std::fprintf(stderr, "storing a result failed: %s\n", e.what());
    return {503, "Not stored, try again later\n", "text/plain"};
  }
  // Only a stored result changes the table; a duplicate leaves the cache untouched.
  if (outcome == AddOutcome::Stored) {
    std::lock_guard lock(cacheMutex_);
    cache_.clear();
    ++generation_;
  }
  return {200, outcome == AddOutcome::Stored ? "OK\n" : "OK, already stored\n", "text/plain"};
}

ScoreService::Answer ScoreService::Table(const std::string& periodText, const std::string& pageText,
                                         bool json) {
  Period period = Period::AllTime;
  if (periodText == "month") {
    period = Period::ThisMonth;
  } else if (periodText == "today") {
    period = Period::Today;
  } else if (!periodText.empty() && periodText != "all") {
    return {400, "period is all, month or today\n", "text/plain"};
  }
  // The page must be a whole decimal number from 1 to 1,000,000, with nothing trailing it.
  int64_t page = 1;
  if (!pageText.empty()) {
    const char* end = pageText.data() + pageText.size();
    const auto [ptr, ec] = std::from_chars(pageText.data(), end, page);
    if (ec != std::errc() || ptr != end || page < 1 || page > 1'000'000)
      return {400, "page is a number from 1\n", "text/plain"};
  }
  const int64_t since = PeriodStart(period, clock_());
  // The key has the form j<since>/<period>/<page> or h<since>/<period>/<page>. Because since is
  // part of the key, the start of a new period produces new keys.
  const std::string key = std::string(json ? "j" : "h") + std::to_string(since) + "/" +
                          std::to_string(static_cast<int>(period)) + "/" + std::to_string(page);
  const char* type = json ? "application/json" : "text/html; charset=utf-8";
  uint64_t generation;
  {
    std::lock_guard lock(cacheMutex_);
    const auto it = cache_.find(key);
    if (it != cache_.end() && Clock::now() - it->second.Drawn < kCacheLife)
      return {200, it->second.Body, type};
    // The generation is read under the same lock as the cache lookup. This lets the store below
    // detect a result that arrived while the page was being drawn.
    generation = generation_;
  }
  TableView view;
  view.Shown = period;
  view.Page = page;
  // The store is queried outside the lock, so several requests for the same uncached page can each
  // query it.
  view.Total = store_.Count(since);
  view.Rows = store_.Best(since, (page - 1) * kPageSize, kPageSize);
  std::string body = json ? RenderJson(view) : RenderHtml(view);
  {
    std::lock_guard lock(cacheMutex_);
    // A result stored while this page was drawn makes it stale: it is shown but not kept.
    if (generation == generation_) {
      // Once the cache holds 1000 pages, it is emptied completely instead of evicting single
      // entries.
      if (cache_.size() >= 1000) cache_.clear();
      cache_[key] = CachedPage{body, Clock::now()};
    }
  }
  return {200, std::move(body), type};
}

}  // namespace velbrix::scores
