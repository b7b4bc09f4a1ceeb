// The benchmark programs: velbrix_bench registers our benchmarks and links no SDL;
// velbrix_sdl_bench (built with VELBRIX_SDL_BENCH) registers SDL's side of the comparisons. Each
// runs its benchmarks; --save FILE writes their medians for the other program, --merge FILE
// reads such medians in, and --table FILE writes all the results as Markdown tables with the
// goals and the side-by-side ratios.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "perf/allocation_counter.h"

namespace velbrix::bench {

#if defined(VELBRIX_SDL_BENCH)
void RegisterSdlBlitBenchmarks();
void RegisterSdlTextBenchmarks();
#else
void RegisterFrameBenchmarks();
void RegisterBlitBenchmarks();
void RegisterTextBenchmarks();
void RegisterStartupBenchmarks();
#endif

namespace {

// One benchmark's figures: wall time per iteration in nanoseconds and its counters, the median
// over its repetitions.
struct Result {
  // Wall time per iteration in nanoseconds. For results read back by MergeResults it comes from
  // the saved file, and Counters stays empty.
  double Ns = 0;
  std::map<std::string, double> Counters;
  // The last error message reported by any run of the benchmark; empty when every run succeeded.
  std::string Error;
};

// Takes the vector by value, so sorting leaves the caller's samples as they were. An odd count
// gives the middle value and an even count the mean of the two middle ones: {3, 1, 2} gives 2, and
// {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5. An empty vector gives 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Shows the runs on the console as usual and keeps their figures.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  // Writes the usual console report first, then keeps only iteration runs. The aggregate rows that
  // repetitions add (mean, median, stddev) are skipped, so Results computes its own median from
  // the raw repetitions.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      // Runs are grouped by function name, which holds the registered name such as "Draw/ours/car"
      // and is shared by all repetitions.
      Samples& s = samples_[run.run_name.function_name];
      if (run.error_occurred) s.Error = run.error_message;
      // Adjusted real time is in the run's time unit. Dividing by the unit's multiplier gives
      // seconds, and multiplying by 1e9 gives nanoseconds: 12.5 in microseconds gives 12.5 / 1e6 *
      // 1e9 = 12,500 ns.
      s.Ns.push_back(run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) *
                     1e9);
      for (const auto& [name, counter] : run.counters)
        s.Counters[name].push_back(counter.value);
    }
  }

  // Reduces each benchmark's samples to medians: one for the time and one for each counter, each
  // taken over the repetitions that reported it.
  std::map<std::string, Result> Results() const {
    std::map<std::string, Result> results;
    for (const auto& [name, s] : samples_) {
      Result& r = results[name];
      r.Ns = Median(s.Ns);
      r.Error = s.Error;
      for (const auto& [counter, values] : s.Counters)
        r.Counters[counter] = Median(values);
    }
    return results;
  }

 private:
  struct Samples {
    std::vector<double> Ns;
    std::map<std::string, std::vector<double>> Counters;
    std::string Error;
  };
  std::map<std::string, Samples> samples_;
};

// Formats one number with a printf format; anything longer than 63 characters is cut off at the
// buffer.
std::string Format(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Picks the unit from the size: 2,500,000 ns prints as "2.50 ms", 1,500 ns as "1.50 µs" and 850 ns
// as "850 ns".
std::string Time(double ns) {
  if (ns >= 1e6) return Format("%.2f ms", ns / 1e6);
  if (ns >= 1e3) return Format("%.2f µs", ns / 1e3);
  return Format("%.0f ns", ns);
}

// Uses three decimals below 10 and one from 10 up: 0.1234 prints as "0.123" and 12.345 as "12.3".
std::string Ratio(double ratio) {
  return Format(ratio < 10 ? "%.3f" : "%.1f", ratio);
}

// An unmet goal is bold in the Markdown.
const char* Met(bool met) {
  return met ? "yes" : "**no**";
}

// Turns the collected and merged results into Markdown. Each section first checks for its
// benchmarks and is left out when they are absent, so either program's results alone give a
// partial table.
class TableWriter {
 public:
  explicit TableWriter(std::map<std::string, Result> results) : results_(std::move(results)) {}

  bool Has(const std::string& name) const { return results_.count(name) != 0; }
  const Result& At(const std::string& name) const { return results_.at(name); }
  // A counter missing from a result counts as 0, as it does for every result read back by
  // MergeResults.
  double Counter(const std::string& name, const std::string& counter) const {
    const auto& c = At(name).Counters;
    const auto it = c.find(counter);
    return it == c.end() ? 0 : it->second;
  }

  // Sections come in a fixed order: frames, blits, text, start-up.
  std::string Write() const {
    std::string out;
    Frames(out);
    Blits(out);
    Text(out);
    Startup(out);
    return out;
  }

 private:
  void Frames(std::string& out) const {
    // The copy time is the divisor of every ratio in this section, so without it the whole section
    // is skipped.
    if (!Has("Frame/copy")) return;
    const double copy = At("Frame/copy").Ns;
    out += "### Frames (to the flip, headless platform, real fonts and data)\n\n";
    out += "| Frame | Median | Mean | 99th percentile | Ratio to a frame copy | Goal | Met |\n";
    out += "|---|---|---|---|---|---|---|\n";
    out += "| plain copy of 960,000 bytes | " + Time(copy) + " | | | 1 | | |\n";
    const std::pair<const char*, const char*> frames[] = {{"Frame/race", "busy race"},
                                                          {"Frame/menu", "main menu"},
                                                          {"Frame/options", "options"},
                                                          {"Frame/highscores", "high scores"}};
    for (const auto& [name, label] : frames) {
      if (!Has(name)) continue;
      // The counters are in microseconds and the table works in nanoseconds. A median_us of 420
      // becomes 420,000 ns and prints as "420.00 µs". It meets the 0.5 ms goal (0.5e6 ns), and
      // against a 60,000 ns copy it gives a ratio of 7.000. The Mean column is the benchmark's own
      // wall time per iteration.
      const double median = Counter(name, "median_us") * 1e3;
      out += std::string("| ") + label + " | " + Time(median) + " | " + Time(At(name).Ns) + " | " +
             Time(Counter(name, "p99_us") * 1e3) + " | " + Ratio(median / copy) + " | ≤ 0.5 ms | " +
             Met(median <= 0.5e6) + " |\n";
    }
    out += "\n";
    // These figures are averages per frame taken by the race benchmark; "undisturbed" is a
    // fraction, printed here as a percentage.
    if (Has("Frame/race")) {
      out += "Busy race scene, per frame on average: " +
             Format("%.1f", Counter("Frame/race", "road_objects")) + " road objects, " +
             Format("%.1f", Counter("Frame/race", "projectiles")) + " projectiles in flight, " +
             Format("%.1f", Counter("Frame/race", "sprites_drawn")) + " sprites drawn; " +
             Format("%.0f%%", 100 * Counter("Frame/race", "undisturbed")) +
             " of frames with the race running undisturbed.\n\n";
      out +=
          "| Heap allocations per frame | Frames without a song load | Goal | Met | Song "
          "loads in the run | Allocations per song load |\n";
      out += "|---|---|---|---|---|---|\n";
      const std::pair<const char*, const char*> counted[] = {{"Frame/race", "busy race"},
                                                             {"Frame/menu", "main menu"},
                                                             {"Frame/options", "options"},
                                                             {"Frame/highscores", "high scores"}};
      for (const auto& [name, label] : counted) {
        if (!Has(name)) continue;
        const double a = Counter(name, "allocs_per_frame");
        // Only the race row has a goal, zero allocations in frames without a song load; the other
        // rows leave Goal and Met blank.
        const bool race = std::strcmp(name, "Frame/race") == 0;
        out += std::string("| ") + label + " | " + Format("%.3f", a) + " | " + (race ? "0" : "") +
               " | " + (race ? Met(a == 0) : "") + " | " +
               Format("%.0f", Counter(name, "song_loads")) + " | " +
               Format("%.0f", Counter(name, "allocs_per_song_load")) + " |\n";
      }
      out += "\n";
    }
  }

  // Pairs each "FAMILY/ours/SUBJECT" result with "FAMILY/sdl/SUBJECT" and writes one row per pair,
  // in map order. A subject whose SDL counterpart was not merged in gets no row.
  void Pairs(std::string& out, const std::string& family, const char* what) const {
    for (const auto& [name, ours] : results_) {
      const std::string prefix = family + "/ours/";
      // rfind starting at position 0 can only match at the start, so this is a prefix test.
      if (name.rfind(prefix, 0) != 0) continue;
      const std::string subject = name.substr(prefix.size());
      const std::string other = family + "/sdl/" + subject;
      if (!Has(other)) continue;
      // Ours divided by SDL's, so a value below 1 means ours is faster: 30 µs against 40 µs gives
      // 0.750 and meets the goal.
      const double ratio = ours.Ns / At(other).Ns;
      std::string label = subject;
      // A subject with a slash carries an angle in 1/256 turns, so "car/32" becomes "car, 32/256
      // turn".
      if (const size_t slash = label.find('/'); slash != std::string::npos) {
        const int angle = std::stoi(label.substr(slash + 1));
        label = label.substr(0, slash) + ", " + std::to_string(angle) + "/256 turn";
      }
      // An error from the SDL side, such as a picture mismatch found after its loop, is appended
      // to the Met cell.
      out += "| " + std::string(what) + " " + label + " | " + Time(ours.Ns) + " | " +
             Time(At(other).Ns) + " | " + Ratio(ratio) + " | ≤ 1.0 | " + Met(ratio <= 1.0) +
             (At(other).Error.empty() ? "" : " (" + At(other).Error + ")") + " |\n";
    }
  }

  void Blits(std::string& out) const {
    // Only our own results decide whether the heading is written; the rows still need the SDL
    // results merged in.
    if (!Has("Draw/ours/car") && !Has("DrawTurned/ours/car/0")) return;
    out += "### Blits, ours against SDL's on RGB565 surfaces\n\n";
    out += "| Blit | Ours | SDL | Ratio | Goal | Met |\n|---|---|---|---|---|---|\n";
    Pairs(out, "Draw", "Draw vs SDL_BlitSurface (colour key):");
    Pairs(out, "DrawTurned", "DrawTurned vs SDL_RenderCopyEx (software):");
    out += "\n";
  }

  void Text(std::string& out) const {
    // Both sides are needed, because the only row is a ratio between them.
    if (!Has("HudText/ours") || !Has("HudText/sdl")) return;
    const double ours = At("HudText/ours").Ns, sdl = At("HudText/sdl").Ns;
    out += "### Text: the instruments' figures of one race frame\n\n";
    out += "| Glyph cache | TTF_RenderText_Blended each frame | Ratio | Goal | Met |\n";
    out += "|---|---|---|---|---|\n";
    // The goal is for our glyph cache to take at most a tenth of SDL's time.
    out += "| " + Time(ours) + " | " + Time(sdl) + " | " + Ratio(ours / sdl) + " | ≤ 0.1 | " +
           Met(ours / sdl <= 0.1) + " |\n\n";
  }

  void Startup(std::string& out) const {
    const std::pair<const char*, const char*> rows[] = {
        {"Load/Res1", "menu pictures (Res1.dxg), read, decoded, 16-bit surfaces"},
        {"Load/Res3", "race pictures (Res3.dxg), read, decoded, 16-bit surfaces"},
        {"Load/Sounds", "sounds (Sounds.dxw), read"},
        {"Load/all", "all three collections"},
        {"Boot/first-frame", "in process: game made, started, first menu frame presented"}};
    // The heading appears when either summary row exists; after that, each row is written only if
    // its benchmark ran.
    if (!Has("Load/all") && !Has("Boot/first-frame")) return;
    out += "### Start-up, in process\n\n| Step | Time |\n|---|---|\n";
    for (const auto& [name, label] : rows) {
      if (Has(name)) out += std::string("| ") + label + " | " + Time(At(name).Ns) + " |\n";
    }
    out += "\n";
  }

  std::map<std::string, Result> results_;
};

// Medians saved for the other program, one benchmark a line: name, nanoseconds and the error
// (empty when it ran), separated by tabs. Counters are not carried.
bool SaveResults(const std::map<std::string, Result>& results, const std::string& path) {
  // Three decimals keep sub-nanosecond figures. A failure to open or to write the file shows in
  // the stream state that is returned.
  std::ofstream out(path, std::ios::binary);
  for (const auto& [name, r] : results)
    out << name << '\t' << Format("%.3f", r.Ns) << '\t' << r.Error << '\n';
  return static_cast<bool>(out);
}

// Adds the lines written by SaveResults to results, replacing any entry of the same name; merged
// entries have no counters. An empty file counts as success.
bool MergeResults(std::map<std::string, Result>& results, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    const size_t a = line.find('\t');
    const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    // A line with fewer than two tabs fails the whole merge, though the lines before it are
    // already merged. When there is no first tab, b is npos as well.
    if (b == std::string::npos) return false;
    Result r;
    try {
      // stod throws on a field that is not a number, and that becomes a failed merge.
      r.Ns = std::stod(line.substr(a + 1, b - a - 1));
    } catch (const std::exception&) {
      return false;
    }
    // Everything after the second tab is the error text, which is empty for a run that succeeded.
    r.Error = line.substr(b + 1);
    results[line.substr(0, a)] = r;
  }
  return true;
}

}  // namespace

}  // namespace velbrix::bench

int main(int argc, char** argv) {
  using namespace velbrix::bench;
  // Our own options: where the Markdown tables go, where to save the medians, which saved
  // medians to add.
  std::string table, save, merge;
  // Our options and their values are taken out, and everything else, argv[0] included, is passed
  // on to Google Benchmark, which would otherwise reject them as unrecognized. One of our options
  // given last without a value is passed on unchanged.
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--table") == 0 && i + 1 < argc) {
      table = argv[++i];
    } else if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc) {
      save = argv[++i];
    } else if (std::strcmp(argv[i], "--merge") == 0 && i + 1 < argc) {
      merge = argv[++i];
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  // Initialize removes the options it knows and sets count to what remains; anything left besides
  // the program name is reported and ends the program.
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  // The run goes on without allocation counting; only a warning is printed.
  if (!velbrix::perf::AllocationCounting()) {
    std::fprintf(stderr, "velbrix_bench: this build cannot count allocations\n");
  }
#if defined(VELBRIX_SDL_BENCH)
  RegisterSdlBlitBenchmarks();
  RegisterSdlTextBenchmarks();
#else
  RegisterFrameBenchmarks();
  RegisterBlitBenchmarks();
  RegisterTextBenchmarks();
  RegisterStartupBenchmarks();
#endif
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::map<std::string, Result> results = reporter.Results();
  // The save happens before the merge, so the saved file holds only this program's own medians.
  if (!save.empty() && !SaveResults(results, save)) {
    std::fprintf(stderr, "velbrix_bench: cannot write %s\n", save.c_str());
    return 1;
  }
  if (!merge.empty() && !MergeResults(results, merge)) {
    std::fprintf(stderr, "velbrix_bench: cannot read the saved results %s\n", merge.c_str());
    return 1;
  }
  // The table is written after the merge, so a run with --merge gets both sides' rows. The results
  // are moved into the writer and not used after that.
  if (!table.empty()) {
    std::ofstream out(table, std::ios::binary);
    out << TableWriter(std::move(results)).Write();
    // Checking the stream after writing catches both a file that could not be opened and a write
    // that failed.
    if (!out) {
      std::fprintf(stderr, "velbrix_bench: cannot write %s\n", table.c_str());
      return 1;
    }
  }
  return 0;
}
