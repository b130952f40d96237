// Speed and memory of the compile. The pairs run a work and its floor as
// processes in turn, 21 times each; they print the medians work_ms and
// floor_ms, their ratio, and the work's peak memory (peak_MB):
//   CarriedRunVsCopy  the complete carried run into a fresh folder (five
//                     texts written, compiled, three data files, three
//                     documents), against `cp -r` of the folder it writes;
//   MaxLineCompileVsCopy  `scengen compile` of the longest line the
//                     compiler takes (see max_line.h), its texts on disk,
//                     into a fresh folder, against `cp -r` of its three files;
//   MaxLineRecompileVsReplace  the same compile into the folder of an
//                     earlier one, against scengen_copy_floor: the same three
//                     files copied to temporary names beside those they
//                     replace and renamed over them, as the compile does;
//   MaxLineReportVsCompile  `scengen report` on the maximum line's files,
//                     against its compile into a fresh folder; page_kB is
//                     the page's size.
// The other runs:
//   MaxLineCompile    the maximum line's compile to files repeated in one
//                     process, texts ready;
//   DecompileMaxLine  `scengen decompile` on the maximum line's files, in
//                     one process: the three files read and checked, both
//                     texts given back and written; beside it each iteration compiles
//                     the line to files as MaxLineCompile does, and
//                     compile_ms, decompile_ms and ratio (decompile over
//                     compile, at most 2) compare the two;
//   MaxLineDiagnostics the compile alone, in memory and with no file
//                     written, with all its diagnostics (warnings, the
//                     holders of the cells; no error to read on after) and
//                     with none, in turn: with_ms and without_ms are the CPU
//                     time of each, overhead_pct what the diagnostics cost;
//   CarriedReport     scengen report on the carried run's files, a process;
//   LspCarried        `scengen lsp` with the carried line text open beside
//                     its train text: from a change sent to its diagnostics
//                     published, the wait for the burst to end included;
//                     median_ms and max_ms over the changes, each of which
//                     puts in or takes out a misspelt keyword;
//   LspMaxLine        the same for the maximum line;
//   WatchCarried      `scengen watch --no-serve` on the carried texts: from
//                     the line text rewritten (in place, as an editor that
//                     writes the file) to the page renamed into place, the
//                     wait for the burst to end included; median_ms and
//                     max_ms over 20 saves, each of which puts in or takes
//                     out a misspelt keyword;
//   WatchMaxLine      the same for the maximum line;
//   WatchReloadCarried  `scengen watch` serving the carried page to a tab of
//                     headless Chromium: from the line text rewritten as
//                     above to the tab's load event of the new page;
//                     median_ms and max_ms over 20 saves, and beside them
//                     reload_median_ms and reload_max_ms over a plain reload
//                     of the same page after each (Page.reload to its load
//                     event);
//   WatchReloadMaxLine  the same for the maximum line;
//   ImportThousandKm  `scengen import` on a track of 999 km, a process: the
//                     maximum line's plan up to 999 km along it, a point
//                     every 10 route metres (75,800 points) placed on the
//                     ellipsoid with its heights, read from a GPX file,
//                     fitted, checked by compiling and written; largest_m is
//                     the largest distance between the compiled plan and the
//                     track that the command reports.
// The process runs report their peak memory (maximum resident set) as
// peak_MB, from one run started by the small scengen_peak_of: a process
// started from this one would count this one's memory as its own.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/max_line.h"
#include "decompile/line_text.h"
#include "decompile/train_text.h"
#include "inspect/compiled_files.h"
#include "inspect/scenario_view.h"
#include "output/compile.h"
#include "output/compiled_outputs.h"
#include "scenario/line_text.h"
#include "scenario/train_text.h"
#include "test/browser_session.h"
#include "test/lsp_session.h"
#include "test/plan_track.h"

extern char** environ;

namespace {

using namespace scengen;

std::filesystem::path temp_folder() {
  char pattern[] = "/tmp/scengen-bench-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) std::perror("mkdtemp");
  return made == nullptr ? std::filesystem::path("/tmp") : std::filesystem::path(made);
}

// Runs the program to its end; its exit status, or -1. *peak_kb gets its
// maximum resident set.
int run_process(const std::vector<std::string>& args, long* peak_kb) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  *peak_kb = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The peak memory in KB of one run of the program, started from the small
// scengen_peak_of rather than from this large process, whose memory a
// process started from it counts as its own; -1 when it fails.
long peak_of(const std::vector<std::string>& args) {
  std::vector<std::string> launched = {SCENGEN_PEAK_OF};
  launched.insert(launched.end(), args.begin(), args.end());
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  std::vector<char*> argv;
  for (const std::string& a : launched) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  std::string out;
  char buffer[64];
  for (ssize_t n; spawned == 0 && (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) {
    out.append(buffer, static_cast<size_t>(n));
  }
  close(pipe_fds[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return -1;
  }
  return std::atol(out.c_str());
}

bool compile_max_line(const std::string& line, const std::string& train,
                      const std::filesystem::path& dir) {
  TrackModel model;
  model.scenario_name = "Massima";
  model.train_code = "M1";
  MemorySourceTexts texts(line, train);
  FileOutputs outputs(dir / "Massima_linea.dat", dir / "Massima_M1.sim", dir / "Massima_M1.dat");
  const int32_t j = 1;
  return memorizza_percorso(j, model, texts, outputs).end == CompileEnd::kWritten &&
         model.diagnostics.empty();
}

// Runs the program once an iteration; `what` names it when it fails. Counts
// its peak memory as peak_MB.
void run_each_iteration(benchmark::State& state, const std::vector<std::string>& args,
                        const char* what) {
  long peak_kb = 0;
  for (auto _ : state) {
    if (run_process(args, &peak_kb) != 0) {
      state.SkipWithError(what);
      break;
    }
  }
  state.counters["peak_MB"] = static_cast<double>(peak_of(args)) / 1024;
}

double wall_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A work and its floor, run in turn as processes, each first every other
// time so that neither gains from going second. Before each run `prepare`
// sets its folder up, untimed.
struct Pair {
  std::vector<std::string> work, floor;
  std::function<void()> prepare_work = [] {}, prepare_floor = [] {};
};

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs the pair once an iteration. The iteration's time is the work's;
// work_ms and floor_ms are the medians of each, ratio the one over the
// other, peak_MB the work's peak memory in one more run, untimed.
void run_pair(benchmark::State& state, const Pair& pair) {
  std::vector<double> work, floor;
  bool work_first = false;
  for (auto _ : state) {
    work_first = !work_first;
    double work_s = 0;
    for (int turn = 0; turn < 2; ++turn) {
      const bool is_work = (turn == 0) == work_first;
      (is_work ? pair.prepare_work : pair.prepare_floor)();
      long kb = 0;
      const double start = wall_seconds();
      const int status = run_process(is_work ? pair.work : pair.floor, &kb);
      const double spent = wall_seconds() - start;
      if (status != 0) {
        state.SkipWithError(is_work ? "the work failed" : "the floor failed");
        return;
      }
      (is_work ? work : floor).push_back(spent);
      if (is_work) work_s = spent;
    }
    state.SetIterationTime(work_s);
  }
  state.counters["work_ms"] = median(work) * 1e3;
  state.counters["floor_ms"] = median(floor) * 1e3;
  state.counters["ratio"] = median(floor) > 0 ? median(work) / median(floor) : 0;
  // One more run of the work, untimed, for its peak memory.
  pair.prepare_work();
  state.counters["peak_MB"] = static_cast<double>(peak_of(pair.work)) / 1024;
}

// An empty folder, made anew: what was written into it before is gone.
void fresh_folder(const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
}

// The maximum line's texts, written into `dir`; their compile's three files
// into dir/compiled.
bool max_line_on_disk(const std::filesystem::path& dir) {
  std::ofstream(dir / "Massima_linea.txt", std::ios::binary) << bench::max_line_text();
  std::ofstream(dir / "Massima_M1-.txt", std::ios::binary) << bench::max_train_text();
  long kb = 0;
  return run_process({SCENGEN_EXE, "compile", (dir / "Massima_linea.txt").string(),
                      (dir / "Massima_M1-.txt").string(), "--out", (dir / "compiled").string()},
                     &kb) == 0;
}

std::vector<std::string> compile_max_line_into(const std::filesystem::path& dir,
                                               const std::filesystem::path& out) {
  return {SCENGEN_EXE,
          "compile",
          (dir / "Massima_linea.txt").string(),
          (dir / "Massima_M1-.txt").string(),
          "--out",
          out.string()};
}

void CarriedRunVsCopy(benchmark::State& state) {
  const std::filesystem::path dir = temp_folder();
  long kb = 0;
  if (run_process({SCENGEN_EXE, "--out", (dir / "sample").string()}, &kb) != 0) {
    state.SkipWithError("the carried run failed");
    return;
  }
  Pair pair;
  pair.work = {SCENGEN_EXE, "--out", (dir / "work").string()};
  pair.floor = {"/bin/cp", "-r", (dir / "sample").string(), (dir / "floor").string()};
  pair.prepare_work = [&] { std::filesystem::remove_all(dir / "work"); };
  pair.prepare_floor = [&] { std::filesystem::remove_all(dir / "floor"); };
  run_pair(state, pair);
  std::filesystem::remove_all(dir);
}
BENCHMARK(CarriedRunVsCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

void MaxLineCompileVsCopy(benchmark::State& state) {
  const std::filesystem::path dir = temp_folder();
  if (!max_line_on_disk(dir)) {
    state.SkipWithError("the maximum line did not compile");
    return;
  }
  Pair pair;
  pair.work = compile_max_line_into(dir, dir / "work");
  pair.floor = {"/bin/cp", "-r", (dir / "compiled").string(), (dir / "floor").string()};
  pair.prepare_work = [&] { std::filesystem::remove_all(dir / "work"); };
  pair.prepare_floor = [&] { std::filesystem::remove_all(dir / "floor"); };
  run_pair(state, pair);
  state.counters["plan_MB"] =
      static_cast<double>(std::filesystem::file_size(dir / "compiled" / "Massima_linea.dat")) / 1e6;
  std::filesystem::remove_all(dir);
}
BENCHMARK(MaxLineCompileVsCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

void MaxLineRecompileVsReplace(benchmark::State& state) {
  const std::filesystem::path dir = temp_folder();
  if (!max_line_on_disk(dir)) {
    state.SkipWithError("the maximum line did not compile");
    return;
  }
  const std::filesystem::path compiled = dir / "compiled";
  fresh_folder(dir / "work");
  fresh_folder(dir / "floor");
  for (const char* name : {"Massima_linea.dat", "Massima_M1.sim", "Massima_M1.dat"}) {
    std::filesystem::copy_file(compiled / name, dir / "work" / name);
    std::filesystem::copy_file(compiled / name, dir / "floor" / name);
  }
  Pair pair;
  pair.work = compile_max_line_into(dir, dir / "work");
  pair.floor = {SCENGEN_COPY_FLOOR, (dir / "floor").string(),
                (compiled / "Massima_linea.dat").string(), (compiled / "Massima_M1.sim").string(),
                (compiled / "Massima_M1.dat").string()};
  run_pair(state, pair);
  std::filesystem::remove_all(dir);
}
BENCHMARK(MaxLineRecompileVsReplace)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(21);

void MaxLineCompile(benchmark::State& state) {
  const std::filesystem::path dir = temp_folder();
  const std::string line = bench::max_line_text();
  const std::string train = bench::max_train_text();
  for (auto _ : state) {
    if (!compile_max_line(line, train, dir)) {
      state.SkipWithError("the maximum line did not compile cleanly");
      break;
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(MaxLineCompile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The maximum line's files read back and given back as two texts, written
// beside them, as the command does. False when a file cannot be read or a
// text cannot be written; *refusals counts what could not be given back.
bool decompile_max_line(const std::filesystem::path& dir, size_t* refusals) {
  CompiledScenario scenario;
  scenario.scenario_name = "Massima";
  scenario.train_code = "M1";
  size_t size = 0;
  std::string err;
  if (!read_item_file(dir / "Massima_M1.sim", &scenario.items, &size, &err) ||
      !read_cell_file(dir / "Massima_M1.dat", &scenario.cells, &size, &err) ||
      !read_plan_file(dir / "Massima_linea.dat", &scenario.plan, &size, &err)) {
    return false;
  }
  ScenarioView view;
  if (!view_scenario(scenario.cells, scenario.items, &view, &err)) return false;
  scenario.has_plan = true;
  scenario.file_names = {"Massima_linea.dat", "Massima_M1.sim", "Massima_M1.dat"};
  Refusals refused;
  const std::string line = decompile_line_text(scenario, &refused);
  const std::string train = decompile_train_text(scenario, &refused);
  *refusals = refused.size();
  return replace_file(dir / "Massima_linea.txt", line, &err) &&
         replace_file(dir / "Massima_M1-.txt", train, &err);
}

void DecompileMaxLine(benchmark::State& state) {
  const std::filesystem::path dir = temp_folder();
  const std::string line = bench::max_line_text();
  const std::string train = bench::max_train_text();
  double compile = 0, decompile = 0;
  size_t refusals = 0;
  for (auto _ : state) {
    const double start = wall_seconds();
    if (!compile_max_line(line, train, dir)) {
      state.SkipWithError("the maximum line did not compile cleanly");
      break;
    }
    const double compiled = wall_seconds();
    if (!decompile_max_line(dir, &refusals)) {
      state.SkipWithError("the maximum line's files could not be given back");
      break;
    }
    const double decompiled = wall_seconds();
    compile += compiled - start;
    decompile += decompiled - compiled;
    state.SetIterationTime(decompiled - compiled);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["compile_ms"] = compile / n * 1e3;
  state.counters["decompile_ms"] = decompile / n * 1e3;
  state.counters["ratio"] = compile > 0 ? decompile / compile : 0;
  state.counters["refusals"] = static_cast<double>(refusals);
  std::filesystem::remove_all(dir);
}
BENCHMARK(DecompileMaxLine)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One compile of the maximum line in memory; its CPU seconds, or -1 when it
// does not compile cleanly.
double compile_in_memory(const std::string& line, const std::string& train, bool diagnostics) {
  TrackModel model;
  model.scenario_name = "Massima";
  model.train_code = "M1";
  model.warnings_enabled = diagnostics;
  model.explain_enabled = diagnostics;
  MemorySourceTexts texts(line, train);
  NoOutputs outputs;
  const int32_t j = 1;
  const double start = cpu_seconds();
  const CompileResult result = memorizza_percorso(j, model, texts, outputs);
  const double spent = cpu_seconds() - start;
  return result.end == CompileEnd::kWritten && model.diagnostics.empty() ? spent : -1;
}

void MaxLineDiagnostics(benchmark::State& state) {
  const std::string line = bench::max_line_text();
  const std::string train = bench::max_train_text();
  double with = 0, without = 0;
  bool first_with = false;
  for (auto _ : state) {
    // The two in turn, each first every other time, so that neither gains
    // from going second.
    first_with = !first_with;
    const double a = compile_in_memory(line, train, first_with);
    const double b = compile_in_memory(line, train, !first_with);
    if (a < 0 || b < 0) {
      state.SkipWithError("the maximum line did not compile cleanly");
      break;
    }
    (first_with ? with : without) += a;
    (first_with ? without : with) += b;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["with_ms"] = with / n * 1e3;
  state.counters["without_ms"] = without / n * 1e3;
  state.counters["overhead_pct"] = without > 0 ? (with / without - 1) * 100 : 0;
}
BENCHMARK(MaxLineDiagnostics)->Unit(benchmark::kMillisecond)->MinTime(5);

// `scengen report` on the files in `dir`, as a process, repeated; page_kB is
// the size of the page `name`.
void report(benchmark::State& state, const std::filesystem::path& dir, const std::string& name) {
  run_each_iteration(state, {SCENGEN_EXE, "report", dir.string()}, "the report failed");
  std::error_code ec;
  state.counters["page_kB"] = static_cast<double>(std::filesystem::file_size(dir / name, ec)) / 1e3;
}

void CarriedReport(benchmark::State& state) {
  const std::filesystem::path dir = temp_folder() / "carried";
  long peak_kb = 0;
  if (run_process({SCENGEN_EXE, "--out", dir.string()}, &peak_kb) != 0) {
    state.SkipWithError("the carried run failed");
    return;
  }
  report(state, dir, "Tolvo_Sarmaleonte_R31474.html");
  std::filesystem::remove_all(dir.parent_path());
}
BENCHMARK(CarriedReport)->Unit(benchmark::kMillisecond)->UseRealTime();

void MaxLineReportVsCompile(benchmark::State& state) {
  const std::filesystem::path dir = temp_folder();
  if (!max_line_on_disk(dir)) {
    state.SkipWithError("the maximum line did not compile");
    return;
  }
  Pair pair;
  pair.work = {SCENGEN_EXE, "report", (dir / "compiled").string()};
  pair.floor = compile_max_line_into(dir, dir / "floor");
  pair.prepare_floor = [&] { std::filesystem::remove_all(dir / "floor"); };
  run_pair(state, pair);
  std::error_code ec;
  state.counters["page_kB"] =
      static_cast<double>(std::filesystem::file_size(dir / "compiled" / "Massima_M1.html", ec)) /
      1e3;
  std::filesystem::remove_all(dir);
}
BENCHMARK(MaxLineReportVsCompile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// Changes to the open line text, each answered by its diagnostics: the
// time from the change sent to them received.
void lsp_latency(benchmark::State& state, const std::string& name, const std::string& line,
                 const std::string& train) {
  using testing::LspSession;
  using Json = LspSession::Json;
  const std::filesystem::path dir = temp_folder();
  std::ofstream(dir / (name + "_linea.txt"), std::ios::binary) << line;
  std::ofstream(dir / (name + "_R1-.txt"), std::ios::binary) << train;
  const std::string uri = testing::file_uri(dir / (name + "_linea.txt"));
  // The first gradient keyword, misspelt and back.
  std::string misspelt = line;
  misspelt.replace(misspelt.find("\npendenza") + 1, 8, "pendenze");
  LspSession s(SCENGEN_EXE);
  s.initialize();
  s.notify("textDocument/didOpen",
           Json{{"textDocument",
                 {{"uri", uri}, {"languageId", "plaintext"}, {"version", 0}, {"text", line}}}});
  s.diagnostics_for(uri);
  std::vector<double> ms;
  int version = 0;
  for (auto _ : state) {
    ++version;
    const auto start = std::chrono::steady_clock::now();
    s.notify("textDocument/didChange",
             Json{{"textDocument", {{"uri", uri}, {"version", version}}},
                  {"contentChanges", {{{"text", version % 2 ? misspelt : line}}}}});
    const Json d = s.diagnostics_for(uri);
    const auto spent = std::chrono::steady_clock::now() - start;
    if (d.is_null() || d["version"] != version ||
        d["diagnostics"].size() != (version % 2 ? 1u : 0u)) {
      state.SkipWithError("the server did not publish the change's diagnostics");
      break;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(spent).count());
    state.SetIterationTime(std::chrono::duration<double>(spent).count());
  }
  if (!ms.empty()) {
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
  }
  std::filesystem::remove_all(dir);
}

void LspCarried(benchmark::State& state) {
  lsp_latency(state, "Valdo", crlf(line_text()), crlf(train_text()));
}
BENCHMARK(LspCarried)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

void LspMaxLine(benchmark::State& state) {
  lsp_latency(state, "Massima", bench::max_line_text(), bench::max_train_text());
}
BENCHMARK(LspMaxLine)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

// Waits up to 60 s for `name` to be renamed into the folder `fd` watches;
// false when it is not.
bool wait_for_rename(int fd, const std::string& name) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  alignas(inotify_event) char buffer[8192];
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) continue;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    for (ssize_t at = 0; at < n;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      const char* event_name = buffer + at + sizeof event;
      at += static_cast<ssize_t>(sizeof event + event.len);
      if (event.len > 0 && name == event_name) return true;
    }
  }
  return false;
}

// `scengen watch ARGS` started with its stderr into `err`: its process,
// or 0 when it could not be started.
pid_t start_watch(const std::vector<std::string>& args, const std::filesystem::path& err) {
  std::vector<std::string> whole = {SCENGEN_EXE, "watch"};
  whole.insert(whole.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (const std::string& a : whole) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Ends a watch that start_watch started, if it did.
void end_watch(pid_t pid) {
  if (pid == 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// `scengen watch --no-serve` on the texts `line_name` and `train_name` in
// `dir`, its stderr dropped: the line text rewritten in turn as `line` and
// `changed`, each time until the page `page_name` is renamed into place.
void watch_latency(benchmark::State& state, const std::filesystem::path& dir,
                   const std::string& line_name, const std::string& train_name,
                   const std::string& page_name, const std::string& line,
                   const std::string& changed) {
  const int fd = inotify_init1(IN_CLOEXEC);
  inotify_add_watch(fd, dir.c_str(), IN_MOVED_TO);
  const pid_t pid = start_watch({(dir / line_name).string(), (dir / train_name).string(), "--out",
                                 dir.string(), "--no-serve"},
                                "/dev/null");
  std::vector<double> ms;
  if (pid == 0 || !wait_for_rename(fd, page_name)) {
    state.SkipWithError("the watch wrote no first page");
  } else {
    int save = 0;
    for (auto _ : state) {
      ++save;
      const auto start = std::chrono::steady_clock::now();
      std::ofstream(dir / line_name, std::ios::binary) << (save % 2 ? changed : line);
      if (!wait_for_rename(fd, page_name)) {
        state.SkipWithError("the watch did not rewrite the page");
        break;
      }
      const auto spent = std::chrono::steady_clock::now() - start;
      ms.push_back(std::chrono::duration<double, std::milli>(spent).count());
      state.SetIterationTime(std::chrono::duration<double>(spent).count());
    }
  }
  end_watch(pid);
  close(fd);
  if (!ms.empty()) {
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
  }
  std::filesystem::remove_all(dir);
}

// The first gradient keyword misspelt.
std::string misspelt(std::string line) {
  line.replace(line.find("\npendenza") + 1, 8, "pendenze");
  return line;
}

// The carried texts written into `dir` by `scengen texts`: the line text's
// bytes, or nothing (the benchmark skipped) when it failed.
std::optional<std::string> carried_line_text(benchmark::State& state,
                                             const std::filesystem::path& dir) {
  long peak_kb = 0;
  if (run_process({SCENGEN_EXE, "texts", "--out", dir.string()}, &peak_kb) != 0) {
    state.SkipWithError("scengen texts failed");
    return std::nullopt;
  }
  std::ifstream in(dir / "Tolvo_Sarmaleonte_linea.txt", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WatchCarried(benchmark::State& state) {
  const std::filesystem::path dir = temp_folder();
  const std::optional<std::string> text = carried_line_text(state, dir);
  if (!text) return;
  const std::string& line = *text;
  watch_latency(state, dir, "Tolvo_Sarmaleonte_linea.txt", "Tolvo_Sarmaleonte_R31474-.txt",
                "Tolvo_Sarmaleonte_R31474.html", line, misspelt(line));
}
BENCHMARK(WatchCarried)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void WatchMaxLine(benchmark::State& state) {
  const std::filesystem::path dir = temp_folder();
  const std::string line = bench::max_line_text();
  std::ofstream(dir / "Massima_linea.txt", std::ios::binary) << line;
  std::ofstream(dir / "Massima_M1-.txt", std::ios::binary) << bench::max_train_text();
  watch_latency(state, dir, "Massima_linea.txt", "Massima_M1-.txt", "Massima_M1.html", line,
                misspelt(line));
}
BENCHMARK(WatchMaxLine)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The port of the watch whose stderr goes to `err`, once it has served its
// first page ("serving the page at http://127.0.0.1:PORT/" and a status
// line); 0 when that does not come within 60 s.
int served_port(const std::filesystem::path& err) {
  const std::string mark = "http://127.0.0.1:";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(err, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find(mark);
    if (at != std::string::npos && text.find("compilato in ", at) != std::string::npos) {
      return std::atoi(text.c_str() + at + mark.size());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

// `scengen watch` on the texts `line_name` and `train_name` in `dir`,
// serving their page to a tab of headless Chromium: the line text
// rewritten in turn as `changed` and `line`, each time until the tab's load
// event of the new page, and after each the same page reloaded by hand
// (Page.reload) until its load event. Each waits for the page to hear the
// server again before the next.
void reload_latency(benchmark::State& state, const std::filesystem::path& dir,
                    const std::string& line_name, const std::string& train_name,
                    const std::string& line, const std::string& changed) {
  using testing::BrowserSession;
  // The browser's profile and the watch's stderr, away from the folder
  // watched.
  const std::filesystem::path side = temp_folder();
  const pid_t pid =
      start_watch({(dir / line_name).string(), (dir / train_name).string(), "--out", dir.string()},
                  side / "watch.err");
  const int port = pid != 0 ? served_port(side / "watch.err") : 0;
  const auto ms_between = [](BrowserSession::Clock::time_point from,
                             BrowserSession::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
  };
  std::vector<double> saves, reloads;
  {
    BrowserSession b(side / "profile", 1100, 900);
    const std::string live = "document.documentElement.getAttribute('data-live') === 'connected'";
    const std::string clean =
        "document.querySelector('#diagnostics p.status').textContent.includes(': 0 errori, 0 "
        "avvisi')";
    if (port == 0) {
      state.SkipWithError("the watch served no page");
    } else if (!b.ok() || !b.open("http://127.0.0.1:" + std::to_string(port) + "/") ||
               !b.wait_for(live)) {
      state.SkipWithError("/usr/bin/chromium did not show the page");
    } else {
      int save = 0;
      for (auto _ : state) {
        ++save;
        const int loads = b.loads();
        const auto start = BrowserSession::Clock::now();
        std::ofstream(dir / line_name, std::ios::binary) << (save % 2 ? changed : line);
        // The load that ends the time is the new page's: the status it
        // shows is the save's.
        if (!b.wait_for_loads(loads + 1, std::chrono::seconds(60)) ||
            b.evaluate(clean) != (save % 2 == 0) || !b.wait_for(live)) {
          state.SkipWithError("the page did not reload to the save's page");
          break;
        }
        const double spent = ms_between(start, b.last_load());
        saves.push_back(spent);
        state.SetIterationTime(spent / 1000);
        const auto asked = BrowserSession::Clock::now();
        if (!b.reload() || !b.wait_for(live)) {
          state.SkipWithError("the page did not reload by hand");
          break;
        }
        reloads.push_back(ms_between(asked, b.last_load()));
        if (b.loads() != loads + 2) {
          state.SkipWithError("a save reloaded the page more than once");
          break;
        }
      }
    }
  }
  end_watch(pid);
  if (!saves.empty() && !reloads.empty()) {
    state.counters["median_ms"] = median(saves);
    state.counters["max_ms"] = *std::max_element(saves.begin(), saves.end());
    state.counters["reload_median_ms"] = median(reloads);
    state.counters["reload_max_ms"] = *std::max_element(reloads.begin(), reloads.end());
  }
  std::filesystem::remove_all(side);
  std::filesystem::remove_all(dir);
}

void WatchReloadCarried(benchmark::State& state) {
  const std::filesystem::path dir = temp_folder();
  const std::optional<std::string> text = carried_line_text(state, dir);
  if (!text) return;
  const std::string& line = *text;
  reload_latency(state, dir, "Tolvo_Sarmaleonte_linea.txt", "Tolvo_Sarmaleonte_R31474-.txt", line,
                 misspelt(line));
}
BENCHMARK(WatchReloadCarried)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void WatchReloadMaxLine(benchmark::State& state) {
  const std::filesystem::path dir = temp_folder();
  const std::string line = bench::max_line_text();
  std::ofstream(dir / "Massima_linea.txt", std::ios::binary) << line;
  std::ofstream(dir / "Massima_M1-.txt", std::ios::binary) << bench::max_train_text();
  reload_latency(state, dir, "Massima_linea.txt", "Massima_M1-.txt", line, misspelt(line));
}
BENCHMARK(WatchReloadMaxLine)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace

// The maximum line's plan up to 999 km along it, with its heights from a
// start at 400 m, as a GPX file of a point every 10 m around Colle Auro.
bool write_thousand_km_track(const std::filesystem::path& file) {
  TrackModel model;
  model.scenario_name = "Massima";
  model.train_code = "M1";
  MemorySourceTexts texts(bench::max_line_text(), bench::max_train_text());
  NoOutputs outputs;
  const int32_t j = 1;
  memorizza_percorso(j, model, texts, outputs);
  if (!model.diagnostics.empty()) return false;
  testing::DrawnPlan plan;
  std::vector<double> heights;
  const auto last = static_cast<size_t>(model.plan_last_metre);
  double along = 0, height = 400;
  for (size_t m = 0; m + 2 <= last; ++m) {
    const double x = model.track_plan[m].value;
    const double y = model.track_plan[last + 1 + m].value;
    if (m > 0) along += std::hypot(x - plan.x.back(), y - plan.y.back());
    if (along > 999000) break;
    if (m > 0) height += (model.cells[(m - 1) / 50].gradient - 100) / 1000.0;
    plan.x.push_back(x);
    plan.y.push_back(y);
    heights.push_back(height);
  }
  std::ofstream out(file, std::ios::binary);
  out << testing::gpx_of(plan, heights, 10, 46.2, 11.4);
  return static_cast<bool>(out);
}

void ImportThousandKm(benchmark::State& state) {
  const std::filesystem::path dir = temp_folder();
  if (!write_thousand_km_track(dir / "Mille.gpx")) {
    state.SkipWithError("the track could not be made");
    return;
  }
  const std::filesystem::path text = dir / "Mille_linea.txt";
  const std::string out = (dir / "summary.txt").string();
  long peak_kb = 0;
  const std::vector<std::string> command = {"/bin/sh", "-c",
                                            std::string("exec '") + SCENGEN_EXE + "' import '" +
                                                (dir / "Mille.gpx").string() + "' --out '" +
                                                dir.string() + "' > '" + out + "'"};
  for (auto _ : state) {
    std::filesystem::remove(text);
    const double start = wall_seconds();
    const int status = run_process(command, &peak_kb);
    state.SetIterationTime(wall_seconds() - start);
    if (status != 0) {
      state.SkipWithError("scengen import failed");
      break;
    }
  }
  // "...; the plan within 0.4 m of the track"
  std::ifstream summary(out);
  const std::string line((std::istreambuf_iterator<char>(summary)), {});
  const size_t within = line.rfind("within ");
  if (within != std::string::npos)
    state.counters["largest_m"] = std::atof(line.c_str() + within + 7);
  std::filesystem::remove(text);
  state.counters["peak_MB"] = static_cast<double>(peak_of(command)) / 1024;
  std::filesystem::remove_all(dir);
}
BENCHMARK(ImportThousandKm)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
