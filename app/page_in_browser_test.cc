// The report page's script in a real browser: headless Chromium, driven
// through its DevTools protocol, zooms and moves the map and the profile
// as a user would, with the wheel and the keys, and the labels are placed
// anew for each zoom without overlapping. The setup script's test set
// installs Chromium, so a missing browser fails.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "bench/max_line.h"
#include "import/gpx_track.h"
#include "import/track_plane.h"
#include "report/sha256.h"
#include "test/browser_session.h"
#include "test/page_check.h"
#include "test/parse_texts.h"
#include "test/run_program.h"
#include "test/temp_dir.h"
#include "test/tiny_scenario.h"
#include "test/watcher.h"

namespace scengen {
namespace {

using testing::BrowserSession;
using testing::quoted;
using testing::run;
using testing::TempDir;
using testing::Watcher;
using Json = BrowserSession::Json;

// The page of the scenario compiled from `line` and `train` into tmp/out.
std::filesystem::path compiled_report(const TempDir& tmp, const std::string& line,
                                      const std::string& train) {
  std::ofstream(tmp / "Massima_linea.txt", std::ios::binary) << line;
  std::ofstream(tmp / "Massima_M1-.txt", std::ios::binary) << train;
  EXPECT_EQ(
      run(SCENGEN_EXE, "compile Massima_linea.txt Massima_M1-.txt --out out", tmp.path()).status,
      0);
  EXPECT_EQ(run(SCENGEN_EXE, "report out", tmp.path()).status, 0);
  return tmp / "out/Massima_M1.html";
}

std::string base64_decoded(const std::string& text) {
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* at = std::strchr(digits, c);
    if (c == '=' || at == nullptr || c == '\0') continue;
    bits = bits << 6 | static_cast<uint32_t>(at - digits);
    if ((count += 6) >= 8) {
      count -= 8;
      out += static_cast<char>(bits >> count & 0xFF);
    }
  }
  return out;
}

// A wheel turned over the middle of an element, `notches` towards the
// reader (zoom in) when positive.
void wheel(BrowserSession& b, const std::string& selector, int notches) {
  const Json at = b.evaluate("(() => { const r = document.querySelector('" + selector +
                             "').getBoundingClientRect(); return [r.x + r.width / 2, r.y + "
                             "r.height / 2]; })()");
  ASSERT_TRUE(at.is_array());
  for (int i = 0; i < std::abs(notches); ++i) {
    b.command("Input.dispatchMouseEvent", {{"type", "mouseWheel"},
                                           {"x", at[0]},
                                           {"y", at[1]},
                                           {"deltaX", 0},
                                           {"deltaY", notches > 0 ? -120 : 120}});
  }
}

// A picture of one element of the page, for the README: the test writes
// it where SCENGEN_SCREENSHOTS names a folder, so that
//   SCENGEN_SCREENSHOTS=docs build/test/scengen_tests --gtest_filter='PageInBrowser.*'
// draws docs/report_zoomed.png and docs/import_map.png anew.
void save_screenshot(BrowserSession& b, const std::string& selector,
                     const std::filesystem::path& file) {
  b.evaluate("document.querySelector('" + selector + "').scrollIntoView()");
  const Json r =
      b.evaluate("(() => { const r = document.querySelector('" + selector +
                 "').getBoundingClientRect(); return [r.x + scrollX, r.y + scrollY, r.width, "
                 "r.height]; })()");
  const Json shot = b.command(
      "Page.captureScreenshot",
      {{"format", "png"},
       {"clip", {{"x", r[0]}, {"y", r[1]}, {"width", r[2]}, {"height", r[3]}, {"scale", 1}}}});
  ASSERT_TRUE(shot.is_object());
  std::ofstream(file, std::ios::binary) << base64_decoded(shot["data"]);
}

// Labels placed on the map: their count, and the first two that overlap.
const char* kPlacedLabels = R"JS((() => {
  const boxes = [...document.querySelectorAll('svg.map g.placed text')]
      .filter(t => t.style.display !== 'none').map(t => t.getBBox());
  for (let i = 0; i < boxes.length; ++i)
    for (let j = i + 1; j < boxes.length; ++j) {
      const a = boxes[i], b = boxes[j];
      if (a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
        return {shown: boxes.length, overlap: [i, j]};
    }
  return {shown: boxes.length, overlap: null};
})())JS";

TEST(PageInBrowser, TheMapAndTheProfileZoomAndMove) {
  TempDir tmp;
  const std::filesystem::path page =
      compiled_report(tmp, bench::max_line_text(), bench::max_train_text());
  BrowserSession b(tmp / "profile", 1100, 1400);
  ASSERT_TRUE(b.ok()) << "/usr/bin/chromium did not start: run ./setup tests";
  ASSERT_TRUE(b.open("file://" + page.string()));
  EXPECT_EQ(b.evaluate("document.querySelectorAll('p.zoombar button').length"), 2);

  // The whole line: labels beside their points, none over another, and
  // the column of the page without script hidden.
  Json labels = b.evaluate(kPlacedLabels);
  EXPECT_EQ(labels["overlap"], nullptr) << labels;
  const int whole = labels["shown"];
  EXPECT_GT(whole, 10);
  EXPECT_EQ(b.evaluate("getComputedStyle(document.querySelector('svg.map text.col')).display"),
            "none");
  const Json bar = b.evaluate("document.querySelector('svg.map g.scalebar text').textContent");

  // Five notches of the wheel zoom the map in; the track scales, the scale
  // bar shortens, and more labels find room, still apart.
  wheel(b, "svg.map", 5);
  const Json transform =
      b.evaluate("document.querySelector('svg.map g.zoom').getAttribute('transform')");
  ASSERT_TRUE(transform.is_string());
  const std::string t = transform;
  const double scale = std::stod(t.substr(t.find("scale(") + 6));
  EXPECT_GT(scale, 2.5) << t;
  EXPECT_NE(b.evaluate("document.querySelector('svg.map g.scalebar text').textContent"), bar);
  labels = b.evaluate(kPlacedLabels);
  EXPECT_EQ(labels["overlap"], nullptr) << labels;

  if (const char* shots = std::getenv("SCENGEN_SCREENSHOTS")) {
    save_screenshot(b, "svg.map", std::filesystem::path(shots) / "report_zoomed.png");
  }

  // The button returns to the whole line.
  b.evaluate("document.querySelector('p.zoombar button').click()");
  EXPECT_EQ(b.evaluate("document.querySelector('svg.map g.zoom').getAttribute('transform')"),
            "translate(0 0) scale(1)");

  // The profile zooms along the distance axis with the keys: the km grid is
  // drawn anew, finer.
  const char* board_width =
      "document.querySelector('svg.profile g.board rect').getBoundingClientRect().width";
  const Json width = b.evaluate(board_width);
  const Json ticks = b.evaluate(
      "[...document.querySelectorAll('svg.profile g.xticks text')].map(t => t.textContent)");
  b.evaluate("document.querySelector('svg.profile').focus()");
  for (int i = 0; i < 4; ++i) {
    b.command("Input.dispatchKeyEvent", {{"type", "keyDown"}, {"key", "+"}, {"text", "+"}});
    b.command("Input.dispatchKeyEvent", {{"type", "keyUp"}, {"key", "+"}});
  }
  EXPECT_EQ(b.evaluate("document.querySelector('svg.profile g.along').getAttribute('transform')"),
            "translate(-2120.625 0) scale(5.063 1)");
  const Json zoomed = b.evaluate(
      "[...document.querySelectorAll('svg.profile g.xticks text')].map(t => t.textContent)");
  EXPECT_NE(zoomed, ticks);
  // The marks that stand at a point keep their shape.
  EXPECT_NEAR(b.evaluate(board_width).get<double>(), width.get<double>(), 0.1);
  EXPECT_TRUE(b.console().empty()) << b.console().front();
}

// The line imported from the example track and compiled with its train
// text: the map draws it to scale, its ends as far apart as the track's
// are on the ground, within a few times the fixes' scatter of 1.5 m (a
// scale off by a thousandth is 14 m over its 14.5 km), and the labels
// beside the stations stand apart.
TEST(PageInBrowser, TheImportedLineIsDrawnAsTheTrackLies) {
  TempDir tmp;
  const std::filesystem::path examples =
      std::filesystem::path(SCENGEN_SOURCE_DIR) / "docs/examples";
  const std::string gpx = testing::read_file(examples / "Pievelunga.gpx");
  testing::write_file(tmp / "Pievelunga.gpx", gpx);
  const std::string steps[] = {
      "import Pievelunga.gpx",
      "compile Pievelunga_linea.txt " + quoted(examples / "Pievelunga_R1-.txt") + " --out out",
      "report out"};
  for (const std::string& args : steps) {
    ASSERT_EQ(run(SCENGEN_EXE, args, tmp.path()).status, 0) << args;
  }
  std::string err;
  const auto points = read_gpx(gpx, "Pievelunga.gpx", &err);
  ASSERT_TRUE(points) << err;
  const auto track = track_in_plane(*points, {}, {}, &err);
  ASSERT_TRUE(track) << err;
  const double ends_apart = std::hypot(track->east.back(), track->north.back());

  BrowserSession b(tmp / "profile", 1100, 1400);
  ASSERT_TRUE(b.ok()) << "/usr/bin/chromium did not start: run ./setup tests";
  ASSERT_TRUE(b.open("file://" + (tmp / "out/Pievelunga_R1.html").string()));
  const Json drawn = b.evaluate(R"JS((() => {
  const map = document.querySelector('svg.map');
  const p = map.querySelector('polyline.track').points;
  const a = p.getItem(0), z = p.getItem(p.numberOfItems - 1);
  return Math.hypot(z.x - a.x, z.y - a.y) / map.dataset.scale;
})())JS");
  ASSERT_TRUE(drawn.is_number()) << drawn;
  EXPECT_NEAR(drawn.get<double>(), ends_apart, 5.0);
  const Json labels = b.evaluate(kPlacedLabels);
  EXPECT_EQ(labels["overlap"], nullptr) << labels;
  EXPECT_GE(labels["shown"].get<int>(), 4) << labels;
  EXPECT_TRUE(b.console().empty()) << b.console().front();

  if (const char* shots = std::getenv("SCENGEN_SCREENSHOTS")) {
    save_screenshot(b, "svg.map", std::filesystem::path(shots) / "import_map.png");
  }
}

// The address `scengen watch` serves its page at.
std::string served(const Watcher& w) {
  return "http://127.0.0.1:" + std::to_string(w.port()) + "/";
}

double ms_between(BrowserSession::Clock::time_point start, BrowserSession::Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// Whether the page hears the server.
constexpr char kLive[] = "document.documentElement.getAttribute('data-live') === 'connected'";

// The tiny scenario's texts in tmp.
void write_tiny_texts(const TempDir& tmp) {
  testing::write_file(tmp / "Prova_linea.txt", testing::crlf(testing::kTinyLine));
  testing::write_file(tmp / "Prova_R1-.txt", testing::crlf(testing::kTinyTrain));
}

// `scengen watch ARGS` in tmp, once it has served its first page, and a
// browser showing that page and hearing the server.
void watch_in_browser(const TempDir& tmp, const std::vector<std::string>& args,
                      std::unique_ptr<Watcher>* watcher, std::unique_ptr<BrowserSession>* browser) {
  *watcher = std::make_unique<Watcher>(tmp.path(), args);
  Watcher& w = **watcher;
  ASSERT_TRUE(w.wait_for_compiles(1)) << w.err();
  ASSERT_NE(w.port(), 0) << w.err();
  *browser = std::make_unique<BrowserSession>(tmp / "profile", 1100, 900);
  BrowserSession& b = **browser;
  ASSERT_TRUE(b.ok()) << "/usr/bin/chromium did not start: run ./setup tests";
  ASSERT_TRUE(b.open(served(w)));
  ASSERT_TRUE(b.wait_for(kLive));
}

// Whether the timetable names `station`: the page of a given save.
std::string names(const std::string& station) {
  return "document.querySelector('table.timetable') && "
         "document.querySelector('table.timetable').textContent.includes('" +
         station + "')";
}

// The page that `scengen watch` serves: it passes the page's checks in the
// browser, and reloads itself after a save, keeping its scroll position and
// the map's zoom. The time from the save to the new page's load event is
// printed beside that of a plain reload of the same page.
TEST(PageInBrowser, TheWatchedPageReloadsAfterASaveWhereItWas) {
  TempDir tmp;
  write_tiny_texts(tmp);
  std::unique_ptr<Watcher> watcher;
  std::unique_ptr<BrowserSession> browser;
  ASSERT_NO_FATAL_FAILURE(watch_in_browser(
      tmp, {"Prova_linea.txt", "Prova_R1-.txt", "--out", "out"}, &watcher, &browser));
  Watcher& w = *watcher;
  BrowserSession& b = *browser;
  ASSERT_TRUE(b.wait_for("document.querySelector('svg.map')"));
  // The page as served passes the report's checks, with the reload script
  // allowed beside the zoom script, and connections back to the server.
  const Json page_text = b.evaluate("fetch('/').then(r => r.text())");
  ASSERT_TRUE(page_text.is_string());
  const testing::Page page = testing::check_page(page_text);
  EXPECT_EQ(page.parse_error, "");
  EXPECT_TRUE(page.outside.empty());
  ASSERT_EQ(page.scripts.size(), 2u);
  EXPECT_EQ(page.policy, "default-src 'none'; style-src 'unsafe-inline'; script-src 'sha256-" +
                             sha256_base64(page.scripts[0]) + "' 'sha256-" +
                             sha256_base64(page.scripts[1]) + "'; connect-src 'self'");
  EXPECT_EQ(b.evaluate("document.querySelector('#diagnostics p.status').textContent.replace(/"
                       "[0-9]+ ms/, 'N ms')"),
            "compilato in N ms: 0 errori, 0 avvisi");
  wheel(b, "svg.map", 3);
  const Json zoom =
      b.evaluate("document.querySelector('svg.map g.zoom').getAttribute('transform')");
  b.evaluate("window.scrollTo(0, 700)");
  const Json scrolled = b.evaluate("window.scrollY");
  ASSERT_GT(scrolled.get<double>(), 600);

  // A save that renames the second station: one reload, to the new page.
  std::vector<std::string> train = testing::kTinyTrain;
  train[5].replace(train[5].find("BETA"), 4, "GAMMA");
  const int loads = b.loads();
  const auto saved = BrowserSession::Clock::now();
  testing::write_file(tmp / "Prova_R1-.txt", testing::crlf(train));
  ASSERT_TRUE(b.wait_for_loads(loads + 1)) << w.err();
  const double save_ms = ms_between(saved, b.last_load());
  ASSERT_TRUE(b.wait_for(names("GAMMA"))) << w.err();
  EXPECT_EQ(b.loads(), loads + 1);
  EXPECT_TRUE(b.wait_for("window.scrollY === " + scrolled.dump()));
  EXPECT_EQ(b.evaluate("document.querySelector('svg.map g.zoom').getAttribute('transform')"), zoom);
  ASSERT_TRUE(b.wait_for(kLive));

  // A reload asked for by hand keeps the place too.
  const auto asked = BrowserSession::Clock::now();
  ASSERT_TRUE(b.reload());
  const double reload_ms = ms_between(asked, b.last_load());
  EXPECT_EQ(b.evaluate("window.scrollY"), scrolled);
  std::printf("save to the new page loaded: %.1f ms; a plain reload: %.1f ms\n", save_ms,
              reload_ms);
  // Generous bounds, which a page that misses the event and reloads only
  // at a later connection, or a page that takes seconds to come, breaks.
  EXPECT_LT(save_ms, 2000);
  EXPECT_LT(reload_ms, 2000);
  EXPECT_TRUE(b.console().empty()) << b.console().front();
  EXPECT_EQ(w.end_with(SIGTERM), 0);
}

// The longest line, whose page of a megabyte takes a while to load: two
// saves, the second coming while the page still loads after the first, or
// after a page of diagnostics alone, too short to scroll, change neither
// the place the page stands at nor the map's zoom, and the page shown at
// the end is the last save's.
TEST(PageInBrowser, TheLongestLineKeepsItsPlaceAndZoomThroughSaves) {
  TempDir tmp;
  const std::string line = bench::max_line_text(), train = bench::max_train_text();
  testing::write_file(tmp / "Massima_linea.txt", line);
  testing::write_file(tmp / "Massima_M1-.txt", train);
  std::unique_ptr<Watcher> watcher;
  std::unique_ptr<BrowserSession> browser;
  ASSERT_NO_FATAL_FAILURE(watch_in_browser(
      tmp, {"Massima_linea.txt", "Massima_M1-.txt", "--out", "out"}, &watcher, &browser));
  Watcher& w = *watcher;
  BrowserSession& b = *browser;
  wheel(b, "svg.map", 3);
  const Json zoom =
      b.evaluate("document.querySelector('svg.map g.zoom').getAttribute('transform')");

  // The train text with its 31st station renamed.
  const auto renamed = [&](const std::string& name) {
    std::string text = train;
    const std::string old = "STAZIONE 30\r\n";
    text.replace(text.find(old), old.size(), name + "\r\n");
    return text;
  };
  struct Save {
    std::string file, text;
  };
  struct Series {
    const char* what;
    int place;  // scrolled to before the saves
    Save first;
    bool first_shown;  // the second save waits until the first's page has loaded
    Save second;
    std::string station;  // the 31st on the last page
  };
  const Series table[] = {
      {"two saves 30 ms apart",
       4000,
       {"Massima_M1-.txt", renamed("PRIMA")},
       false,
       {"Massima_M1-.txt", renamed("SECONDA")},
       "SECONDA"},
      {"the same further down",
       12000,
       {"Massima_M1-.txt", renamed("TERZA")},
       false,
       {"Massima_M1-.txt", renamed("QUARTA")},
       "QUARTA"},
      {"the line text emptied, 30 ms later given back",
       9000,
       {"Massima_linea.txt", ""},
       false,
       {"Massima_linea.txt", line},
       "QUARTA"},
      {"the line text emptied, given back once its page has loaded",
       6000,
       {"Massima_linea.txt", ""},
       true,
       {"Massima_linea.txt", line},
       "QUARTA"},
  };
  for (const Series& series : table) {
    SCOPED_TRACE(series.what);
    b.evaluate("window.scrollTo(0, " + std::to_string(series.place) + ")");
    const Json at = b.evaluate("[window.scrollX, window.scrollY]");
    ASSERT_EQ(at[1], series.place);
    const Json loaded = b.evaluate("performance.timeOrigin");
    const std::string reloaded =
        "performance.timeOrigin !== " + loaded.dump() + " && document.readyState === 'complete'";
    testing::write_file(tmp / series.first.file, series.first.text);
    if (series.first_shown) {
      ASSERT_TRUE(b.wait_for(reloaded + " && !document.querySelector('table.timetable')"))
          << w.err();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    testing::write_file(tmp / series.second.file, series.second.text);
    ASSERT_TRUE(b.wait_for(reloaded + " && " + names(series.station) +
                               " && document.querySelector('#diagnostics p.status')"
                               ".textContent.includes(': 0 errori')",
                           std::chrono::seconds(30)))
        << w.err();
    ASSERT_TRUE(b.wait_for(kLive));
    EXPECT_EQ(b.evaluate("[window.scrollX, window.scrollY]"), at);
    EXPECT_EQ(b.evaluate("document.querySelector('svg.map g.zoom').getAttribute('transform')"),
              zoom);
  }
  EXPECT_TRUE(b.console().empty()) << b.console().front();
  EXPECT_EQ(w.end_with(SIGTERM), 0);
}

// Ten tabs of the page in one browser, which opens at most six connections
// to one server: every tab loads, the one shown reloads at a save, and each
// of the others reloads to the new page as soon as it is shown.
TEST(PageInBrowser, TenTabsOfThePageAllLoadAndReload) {
  TempDir tmp;
  write_tiny_texts(tmp);
  std::unique_ptr<Watcher> watcher;
  std::unique_ptr<BrowserSession> browser;
  ASSERT_NO_FATAL_FAILURE(watch_in_browser(
      tmp, {"Prova_linea.txt", "Prova_R1-.txt", "--out", "out"}, &watcher, &browser));
  Watcher& w = *watcher;
  BrowserSession& b = *browser;
  for (int tab = 1; tab < 10; ++tab) {
    ASSERT_EQ(b.open_behind(served(w)), tab) << w.err();
  }
  for (int tab = 0; tab < 10; ++tab) {
    SCOPED_TRACE("tab " + std::to_string(tab));
    ASSERT_TRUE(b.use_tab(tab, false));
    EXPECT_TRUE(b.wait_for(names("BETA")));
  }

  std::vector<std::string> train = testing::kTinyTrain;
  train[5].replace(train[5].find("BETA"), 4, "GAMMA");
  testing::write_file(tmp / "Prova_R1-.txt", testing::crlf(train));
  ASSERT_TRUE(b.use_tab(0, false));
  ASSERT_TRUE(b.wait_for(names("GAMMA"))) << w.err();
  for (int tab = 1; tab < 10; ++tab) {
    SCOPED_TRACE("tab " + std::to_string(tab));
    ASSERT_TRUE(b.use_tab(tab, true));
    ASSERT_TRUE(b.wait_for(names("GAMMA"))) << w.err();
    EXPECT_TRUE(b.wait_for(kLive));
  }
  EXPECT_TRUE(b.console().empty()) << b.console().front();
  EXPECT_EQ(w.end_with(SIGTERM), 0);
}

}  // namespace
}  // namespace scengen
