// The floor of the server's benchmarks: cpp-httplib with one empty handler and nothing else, on
// as many threads as velbrix-scores uses. Usage: velbrix-scores-floor PORT [THREADS]; with port
// 0 it picks a free one. Either way it says "listening on 127.0.0.1:PORT" on standard error.

#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: velbrix-scores-floor PORT [THREADS]\n");
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const size_t threads = argc > 2 ? static_cast<size_t>(std::atoi(argv[2])) : 16;
  httplib::Server server;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server.Get("/.*", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("", "text/plain");
  });
  const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1")
                              : (server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound < 0) {
    std::fprintf(stderr, "velbrix-scores-floor: cannot listen on port %d\n", port);
    return 1;
  }
  std::fprintf(stderr, "listening on 127.0.0.1:%d\n", bound);
  return server.listen_after_bind() ? 0 : 1;
}
