/*
 * Builds Settings from three sources, applied in this order: a settings file, then the
 * environment, then command-line options, each overwriting the one before. Every value goes
 * through ApplySetting, which checks ranges and throws runtime_error, and each caller prefixes the
 * message with where the value came from. ParseInvocation also chooses the action: help, version,
 * serve when no words remain, or admin remove or block.
 */
#include "settings.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

namespace velbrix::scores {
namespace {

// Strips spaces, tabs and carriage returns from both ends; a string of nothing else becomes empty.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// The whole string must parse, with no sign other than '-' and no surrounding blanks, and the
// bounds are inclusive. For example, "12x" fails because ptr stops before end.
int64_t Number(const std::string& key, const std::string& value, int64_t low, int64_t high) {
  int64_t n = 0;
  const char* end = value.data() + value.size();
  const auto [ptr, ec] = std::from_chars(value.data(), end, n);
  if (value.empty() || ec != std::errc() || ptr != end || n < low || n > high) {
    throw std::runtime_error(key + ": \"" + value + "\" is not a whole number from " +
                             std::to_string(low) + " to " + std::to_string(high));
  }
  return n;
}

void ApplyListen(const std::string& value, Settings& s) {
  // Splits at the last colon, so "[::1]:8080" gives host "::1" and port 8080. A value starting
  // with a colon, which has no host, is refused.
  const size_t colon = value.rfind(':');
  if (colon == std::string::npos || colon == 0)
    throw std::runtime_error("listen: \"" + value + "\" is not ADDRESS:PORT");
  std::string host = value.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  const auto port = Number("listen", value.substr(colon + 1), 0, 65535);
  s.Host = host;
  s.Port = static_cast<int>(port);
}

struct EnvKey {
  const char* Env;
  const char* Key;
};
// Maps each environment variable to its settings key. VELBRIX_SCORES_CONFIG is not listed here
// because ParseInvocation reads it itself.
constexpr EnvKey kEnvKeys[] = {
    {"VELBRIX_SCORES_LISTEN", "listen"},
    {"VELBRIX_SCORES_DATABASE", "database"},
    {"VELBRIX_SCORES_THREADS", "threads"},
    {"VELBRIX_SCORES_RESULTS_PER_MINUTE", "results_per_minute"},
    {"VELBRIX_SCORES_DUPLICATE_WINDOW", "duplicate_window"},
    {"VELBRIX_SCORES_MAX_SCORE", "max_score"},
    {"VELBRIX_SCORES_REQUEST_SECONDS", "request_seconds"},
    {"VELBRIX_SCORES_MAX_REQUEST_BYTES", "max_request_bytes"},
    {"VELBRIX_SCORES_SQLITE_SYNC", "sqlite_sync"},
};

}  // namespace

void ApplySetting(const std::string& key, const std::string& value, Settings& s) {
  if (key == "listen") {
    ApplyListen(value, s);
  } else if (key == "database") {
    if (value.empty()) throw std::runtime_error("database: empty");
    s.Database = value;
  } else if (key == "threads") {
    s.Threads = static_cast<int>(Number(key, value, 1, 1024));
  } else if (key == "results_per_minute") {
    s.ResultsPerMinute = static_cast<int>(Number(key, value, 1, 1'000'000));
  } else if (key == "duplicate_window") {
    s.DuplicateWindowSeconds = static_cast<int>(Number(key, value, 0, 86400 * 365));
  } else if (key == "max_score") {
    s.MaxScore = static_cast<int32_t>(Number(key, value, 0, 2147483647));
  } else if (key == "request_seconds") {
    s.RequestSeconds = static_cast<int>(Number(key, value, 1, 3600));
  } else if (key == "max_request_bytes") {
    s.MaxRequestBytes = static_cast<int>(Number(key, value, 512, 1 << 20));
  } else if (key == "sqlite_sync") {
    if (value != "full" && value != "normal")
      throw std::runtime_error("sqlite_sync: \"" + value + "\" is neither full nor normal");
    s.SqliteSyncFull = value == "full";
  } else {
    // ParseInvocation relies on this message starting with "unknown setting" to report an unknown
    // option.
    throw std::runtime_error("unknown setting \"" + key + "\"");
  }
}

void ApplySettingsFile(const std::string& path, Settings& s) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read the settings file " + path);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // A '#' anywhere begins a comment, so a value cannot contain one. Only the first '=' splits
    // the line, so a value may contain '='.
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    line = Trim(line);
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    try {
      if (eq == std::string::npos) throw std::runtime_error("not \"key = value\"");
      ApplySetting(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), s);
    } catch (const std::exception& e) {
      // Errors are reported as path:line: message.
      throw std::runtime_error(path + ":" + std::to_string(number) + ": " + e.what());
    }
  }
}

void ApplyEnvironment(const std::map<std::string, std::string>& env, Settings& s) {
  for (const EnvKey& k : kEnvKeys) {
    const auto it = env.find(k.Env);
    if (it == env.end()) continue;
    try {
      ApplySetting(k.Key, it->second, s);
    } catch (const std::exception& e) {
      throw std::runtime_error(std::string(k.Env) + ": " + e.what());
    }
  }
}

Invocation ParseInvocation(const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env) {
  Invocation inv;
  // First the settings file, wherever --config stands, so that the options override it.
  std::string config;
  if (const auto it = env.find("VELBRIX_SCORES_CONFIG"); it != env.end()) config = it->second;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--config") {
      if (i + 1 >= args.size()) throw std::runtime_error("--config needs a file");
      config = args[i + 1];
    }
  }
  if (!config.empty()) ApplySettingsFile(config, inv.Values);
  ApplyEnvironment(env, inv.Values);

  std::vector<std::string> words;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::runtime_error(a + " needs a value");
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      inv.Do = Invocation::Action::Help;
    } else if (a == "--version") {
      inv.Do = Invocation::Action::Version;
    } else if (a == "--config") {
      // The file was already applied above, so here its value is only skipped.
      value();
    } else if (a.rfind("--", 0) == 0) {
      // Option names become setting keys with dashes turned into underscores, so
      // --max-request-bytes becomes max_request_bytes. Any argument starting with "--" takes the
      // next argument as its value.
      std::string key = a.substr(2);
      for (char& c : key)
        if (c == '-') c = '_';
      const std::string& v = value();
      try {
        ApplySetting(key, v, inv.Values);
      } catch (const std::exception& e) {
        throw std::runtime_error(std::string(e.what()).rfind("unknown setting", 0) == 0
                                     ? "unknown option " + a
                                     : a + ": " + e.what());
      }
    } else {
      words.push_back(a);
    }
  }
  // Help and version return before the words are checked, so stray words are ignored alongside
  // them.
  if (inv.Do == Invocation::Action::Help || inv.Do == Invocation::Action::Version) return inv;
  if (words.empty()) return inv;
  if (words[0] != "admin") throw std::runtime_error("unexpected \"" + words[0] + "\"; see --help");
  // Admin takes exactly two further words.
  if (words.size() != 3 || (words[1] != "remove" && words[1] != "block"))
    throw std::runtime_error("admin takes \"remove ID\" or \"block ADDRESS\"");
  inv.Do = words[1] == "remove" ? Invocation::Action::Remove : Invocation::Action::Block;
  inv.Argument = words[2];
  // The result of Number is discarded because this is only a check; the ID stays text and main
  // parses it again.
  if (inv.Do == Invocation::Action::Remove) Number("remove", inv.Argument, 1, INT64_MAX);
  return inv;
}

std::string UsageText() {
  return "Usage: velbrix-scores [OPTIONS]                 serve the world table\n"
         "       velbrix-scores [OPTIONS] admin remove ID  remove one result\n"
         "       velbrix-scores [OPTIONS] admin block ADDRESS  refuse an address's results\n"
         "\n"
         "  --listen ADDRESS:PORT       where to listen (127.0.0.1:8080)\n"
         "  --database URL              sqlite:PATH or postgresql://... "
         "(sqlite:velbrix-scores.db)\n"
         "  --config FILE               a settings file of \"key = value\" lines\n"
         "  --threads N                 connections served side by side (64)\n"
         "  --results-per-minute N      results taken from one address a minute (10)\n"
         "  --duplicate-window SECONDS  the same result from one address stored once (60)\n"
         "  --max-score N               the highest score taken (10000000)\n"
         "  --request-seconds N         time for a whole request to arrive (5)\n"
         "  --max-request-bytes N       request line, headers and body together (8192)\n"
         "  --sqlite-sync full|normal   full: each result on disk before it is answered;\n"
         "                              normal: survives a kill, not a power loss (full)\n"
         "  --help, --version\n"
         "\n"
         "Each option is also a settings-file key (listen, database, ...) and an environment\n"
         "variable (VELBRIX_SCORES_LISTEN, ...); the command line wins over the environment,\n"
         "which wins over the file.\n";
}

}  // namespace velbrix::scores
