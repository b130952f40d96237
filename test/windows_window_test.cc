// The Windows build's windowed program, scengenw.exe, run under Wine on an
// X server of its own (Xvfb) as a double click runs it: with no arguments
// and no console. Its wait window and the message box of a fatal check are
// found by their title with xdotool and looked at in xwd's screenshots.
// The tests are skipped without the Windows build, Wine, Xvfb, xdotool or
// xwd.
//
// Where the client area is: Wine leaves the title bar and the borders of a
// window with a caption to the window manager, and makes the X window of
// the client area alone, placed where the client area is on the screen.
// This X server has no window manager, so nobody draws a frame, and the
// X window, its geometry and its screenshot are exactly the client area.
// (Wine also waits up to two seconds for a window manager's answer each
// time it hides such a window, which no one gives here: the box and the
// wait window each take that long to go.)

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "test/run_program.h"
#include "test/temp_dir.h"
#include "test/xwd_image.h"

extern char** environ;

#ifndef SCENGEN_WINDOWS_DIR
#define SCENGEN_WINDOWS_DIR ""
#endif

namespace scengen {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::Image;
using testing::list_dir;
using testing::read_file;
using testing::TempDir;

const std::filesystem::path kWine = "/usr/lib/wine/wine64";
const std::filesystem::path kWineServer = "/usr/lib/wine/wineserver";

// The layout at Wine's 96 dots per inch: the client area and the label's
// rectangle in it, from twips.
constexpr int kClientWidth = 280;   // 4200 twips
constexpr int kClientHeight = 179;  // 2688 twips
struct Rect {
  int left, top, width, height;
  bool holds(int x, int y) const {
    return x >= left && x < left + width && y >= top && y < top + height;
  }
};
constexpr Rect kLabel{64, 64, 177, 53};  // 960, 960, 2652 × 792 twips

bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// A program started in a process group of its own, with /dev/null as its
// input and its output and errors in files. One still running when the
// object goes is ended, its group with it.
class Process {
 public:
  Process(const std::vector<std::string>& args, const std::vector<std::string>& env,
          const std::filesystem::path& out, const std::filesystem::path& err) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    const std::string out_path = out.string();
    const std::string err_path = err.string();
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    if (posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  ~Process() { stop(); }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return pid_ > 0; }

  // Its exit status if it ends within `timeout` (-1 when a signal ended
  // it); nothing while it runs on.
  std::optional<int> wait(Clock::duration timeout) {
    if (status_ || pid_ <= 0) return status_;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return status_;
      }
      if (Clock::now() >= deadline) return std::nullopt;
      std::this_thread::sleep_for(20ms);
    }
  }

  // Asks the group to end, then makes it.
  void stop() {
    if (pid_ <= 0 || wait(0s)) return;
    kill(-pid_, SIGTERM);
    if (wait(5s)) return;
    kill(-pid_, SIGKILL);
    wait(5s);
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

struct Ran {
  std::optional<int> status;  // nothing when it was ended for taking too long
  std::string out;
  std::string err;
};

// An X server and a Wine prefix for the tests, both private: Xvfb on a
// display it finds free, the prefix and the home folder in a temporary
// folder. Every process Wine started in the prefix goes with the object,
// and then the X server.
class WineDesktop {
 public:
  WineDesktop() {
    std::filesystem::create_directory(dir_ / "home");
    std::filesystem::create_directory(dir_ / "logs");
    // Xvfb takes the first free display from :0 up and writes its number
    // to the pipe once it takes connections.
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
      error_ = "no pipe";
      return;
    }
    fcntl(pipe_fds[0], F_SETFD, FD_CLOEXEC);
    xvfb_ = std::make_unique<Process>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0",
                                 "800x600x24", "-nolisten", "tcp"},
        inherited_environment(), dir_ / "logs/xvfb.out", dir_ / "logs/xvfb.err");
    close(pipe_fds[1]);
    const std::string number = read_line(pipe_fds[0], 15s);
    close(pipe_fds[0]);
    if (!xvfb_->started() || number.empty()) {
      error_ = "Xvfb did not start: " + read_file(dir_ / "logs/xvfb.err");
      return;
    }
    display_ = ":" + number;

    // The prefix's first start takes seconds; it is made here, so that the
    // tests' own waits are for the program alone.
    wine_used_ = true;
    const Ran boot = run({kWine.string(), "wineboot", "--init"}, 180s);
    if (boot.status != 0) error_ = "Wine did not make its prefix: " + boot.err;
  }

  ~WineDesktop() {
    if (wine_used_) {
      run({kWineServer.string(), "-k"}, 30s);
      run({kWineServer.string(), "-w"}, 30s);
    }
  }

  WineDesktop(const WineDesktop&) = delete;
  WineDesktop& operator=(const WineDesktop&) = delete;

  // Why the desktop is not there; empty when it is.
  const std::string& error() const { return error_; }

  // Starts `args` on the desktop, with `extra` ("NAME=value") in its
  // environment.
  std::unique_ptr<Process> start(const std::vector<std::string>& args,
                                 const std::vector<std::string>& extra = {}) {
    ++runs_;
    return std::make_unique<Process>(args, environment(extra), log("out"), log("err"));
  }

  // Runs `args` to its end, at most `timeout`.
  Ran run(const std::vector<std::string>& args, Clock::duration timeout) {
    Ran ran;
    {
      const std::unique_ptr<Process> p = start(args);
      ran.status = p->wait(timeout);
    }
    ran.out = read_file(log("out"));
    ran.err = read_file(log("err"));
    return ran;
  }

  // A screenshot of X window `id`.
  bool screenshot(const std::string& id, Image* image) {
    const std::filesystem::path file = dir_ / "logs/shot.xwd";
    const Ran xwd = run({"xwd", "-silent", "-id", id, "-out", file.string()}, 20s);
    return xwd.status == 0 && testing::read_xwd(read_file(file), image);
  }

 private:
  static std::vector<std::string> inherited_environment() {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    return env;
  }

  // The environment less the names below and the tests' own switches, and
  // then these, with `extra`. No Mono or Gecko installer, no menu entries
  // and no debug messages from Wine.
  std::vector<std::string> environment(const std::vector<std::string>& extra) const {
    std::vector<std::string> env;
    for (const std::string& e : inherited_environment()) {
      const std::string_view name = std::string_view(e).substr(0, e.find('='));
      if (name != "DISPLAY" && name != "HOME" && !name.starts_with("WINE") &&
          !name.starts_with("SCENGEN_TEST_")) {
        env.push_back(e);
      }
    }
    env.push_back("DISPLAY=" + display_);
    env.push_back("HOME=" + (dir_ / "home").string());
    env.push_back("WINEPREFIX=" + (dir_ / "prefix").string());
    env.push_back("WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d");
    env.push_back("WINEDEBUG=-all");
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
  }

  std::filesystem::path log(const std::string& stream) const {
    return dir_ / "logs" / (std::to_string(runs_) + "." + stream);
  }

  // One line from `fd`, without its '\n'; empty when none comes in time.
  static std::string read_line(int fd, Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    std::string line;
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      pollfd p{fd, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return "";
      char c = 0;
      if (read(fd, &c, 1) != 1) return "";
      if (c == '\n') return line;
      line += c;
    }
  }

  TempDir dir_;
  std::unique_ptr<Process> xvfb_;
  std::string display_;
  std::string error_;
  bool wine_used_ = false;
  int runs_ = 0;
};

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

bool dark(const Image& image, int x, int y) {
  const unsigned char* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
  return p[0] + p[1] + p[2] < 3 * 96;
}

// A dump as xwd writes it of a true-colour window of 2 × 2 pixels, each
// of `pixel`'s size, in lines of `line` bytes: all zero but the bottom
// right one, `pixel`.
std::string xwd_dump(bool lsb_first, const std::uint32_t (&masks)[3], std::string_view pixel,
                     std::uint32_t line) {
  const std::string name = "scengen";
  std::uint32_t h[25] = {};
  h[0] = 100 + static_cast<std::uint32_t>(name.size()) + 1;  // header size
  h[1] = 7;                                                  // file version
  h[2] = 2;                                                  // ZPixmap
  h[3] = 24;                                                 // depth
  h[4] = h[5] = h[20] = h[21] = 2;                           // width, height
  h[7] = h[9] = lsb_first ? 0 : 1;                           // byte and bit order
  h[11] = static_cast<std::uint32_t>(pixel.size() * 8);      // bits per pixel
  h[12] = line;
  h[13] = 4;  // TrueColor
  std::copy(masks, masks + 3, h + 14);
  h[19] = 1;  // colours in the map
  std::string dump;
  for (const std::uint32_t f : h) {
    for (int shift = 24; shift >= 0; shift -= 8) dump += static_cast<char>(f >> shift & 0xff);
  }
  dump += name + '\0';
  dump += std::string(12, '\x7f');  // the colour map's entry
  dump += std::string(line, '\0');
  dump += std::string(pixel.size(), '\0');
  dump += pixel;
  dump += std::string(line - 2 * pixel.size(), '\0');
  return dump;
}

TEST(XwdImage, ReadsTrueColourPixels) {
  using namespace std::string_view_literals;
  struct Case {
    const char* layout;
    bool lsb_first;
    std::uint32_t masks[3];  // red, green, blue
    std::string_view pixel;
    unsigned char rgb[3];
  };
  const Case cases[] = {
      {"32 bits, LSB first", true, {0xff0000, 0xff00, 0xff}, "\x33\x22\x11\x00"sv, {17, 34, 51}},
      {"32 bits, MSB first", false, {0xff0000, 0xff00, 0xff}, "\x00\x11\x22\x33"sv, {17, 34, 51}},
      {"24 bits, MSB first", false, {0xff, 0xff00, 0xff0000}, "\x11\x22\x33"sv, {51, 34, 17}},
      {"16 bits 5-6-5, LSB first", true, {0xf800, 0x07e0, 0x001f}, "\xe0\x07"sv, {0, 255, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const std::uint32_t line = static_cast<std::uint32_t>(2 * c.pixel.size() + 4);  // padded
    const std::string dump = xwd_dump(c.lsb_first, c.masks, c.pixel, line);
    Image image;
    ASSERT_TRUE(testing::read_xwd(dump, &image));
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    // Three black pixels, then the one set.
    const std::vector<unsigned char> expected = {0, 0, 0, 0,        0,        0,
                                                 0, 0, 0, c.rgb[0], c.rgb[1], c.rgb[2]};
    EXPECT_EQ(image.rgb, expected);
    EXPECT_FALSE(testing::read_xwd(dump.substr(0, dump.size() - 1), &image)) << "cut short";
  }
}

class WindowsWaitWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::filesystem::exists(program())) {
      skip_ = std::string("no Windows build in \"") + SCENGEN_WINDOWS_DIR + "\" (no scengenw.exe)";
      return;
    }
    for (const char* tool : {"Xvfb", "xdotool", "xwd"}) {
      if (!on_path(tool)) {
        skip_ = std::string("no ") + tool + " on PATH";
        return;
      }
    }
    if (access(kWine.c_str(), X_OK) != 0 || access(kWineServer.c_str(), X_OK) != 0) {
      skip_ = "no Wine: " + kWine.string() + " is missing";
      return;
    }
    desktop_ = std::make_unique<WineDesktop>();
  }
  static void TearDownTestSuite() { desktop_.reset(); }

  void SetUp() override {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    ASSERT_TRUE(desktop_->error().empty()) << desktop_->error();
  }

  static std::filesystem::path program() {
    return std::filesystem::path(SCENGEN_WINDOWS_DIR) / "scengenw.exe";
  }

  // scengenw.exe copied into `dir` and started there as a double click
  // starts it, with `env` added to its environment.
  static std::unique_ptr<Process> start_in(const TempDir& dir,
                                           const std::vector<std::string>& env) {
    std::filesystem::copy_file(program(), dir / "scengenw.exe");
    return desktop_->start({kWine.string(), (dir / "scengenw.exe").string()}, env);
  }

  // The ids of the shown X windows titled scengen, once there are `count`
  // of them; fewer when they do not come within `timeout`.
  static std::vector<std::string> find_windows(std::size_t count, Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
      const Ran search =
          desktop_->run({"xdotool", "search", "--onlyvisible", "--name", "^scengen$"}, 10s);
      std::vector<std::string> ids = lines(search.out);
      if (ids.size() >= count || Clock::now() >= deadline) return ids;
      std::this_thread::sleep_for(100ms);
    }
  }

  static void expect_a_message_box(Process& program);

  inline static std::string skip_;
  inline static std::unique_ptr<WineDesktop> desktop_;
};

TEST_F(WindowsWaitWindow, ShowsTheLabelInItsClientArea) {
  TempDir run_dir;
  // The run takes milliseconds: the window is held up long enough to be
  // found and photographed.
  const std::unique_ptr<Process> program = start_in(run_dir, {"SCENGEN_TEST_HOLD_WINDOW_MS=4000"});
  ASSERT_TRUE(program->started());
  const Ran found =
      desktop_->run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^scengen$"}, 30s);
  const std::vector<std::string> ids = lines(found.out);
  ASSERT_EQ(ids.size(), 1u) << "shown windows titled scengen within 30 s: " << found.out
                            << found.err;
  Image shot;
  ASSERT_TRUE(desktop_->screenshot(ids[0], &shot));
  if (const char* path = std::getenv("SCENGEN_WINDOW_SCREENSHOT")) {
    EXPECT_TRUE(testing::write_png(path, shot)) << path;
  }

  // The X window is the client area (see the top of this file).
  ASSERT_EQ(shot.width, kClientWidth);
  ASSERT_EQ(shot.height, kClientHeight);
  // The label's caption is drawn in its rectangle from its top left
  // corner: its ink starts a pixel or two from the left and, below the
  // font's internal leading, a few from the top, and its letters are those
  // of 24-point type (32 pixels to the em), not of the system font that a
  // control without a font of its own draws with. Everything else is the
  // window's background, which the label shares.
  const unsigned char* background = shot.rgb.data();
  int outside = 0;
  int ink_left = kClientWidth;
  int ink_top = kClientHeight;
  int ink_bottom = -1;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (kLabel.holds(x, y)) {
        if (!dark(shot, x, y)) continue;
        ink_left = std::min(ink_left, x);
        ink_top = std::min(ink_top, y);
        ink_bottom = std::max(ink_bottom, y);
      } else if (!std::equal(background, background + 3, &shot.rgb[(y * shot.width + x) * 3])) {
        ++outside;
      }
    }
  }
  EXPECT_EQ(outside, 0) << "pixels outside the label that are not the background";
  ASSERT_GE(ink_bottom, 0) << "no caption drawn";
  EXPECT_LT(ink_left, kLabel.left + 4);
  EXPECT_LT(ink_top, kLabel.top + 10);
  EXPECT_GE(ink_bottom - ink_top + 1, 18) << "the height of \"Attendere\"'s capital and ascenders";

  // The run ends well, its files beside the program: the same files, byte
  // for byte, as the Linux build's run writes.
  ASSERT_EQ(program->wait(60s), 0);
  TempDir linux_run;
  ASSERT_EQ(
      testing::run(SCENGEN_EXE, "--out " + testing::quoted(linux_run.path()), linux_run.path())
          .status,
      0);
  std::vector<std::string> expected = list_dir(linux_run.path());
  expected.push_back("scengenw.exe");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(list_dir(run_dir.path()), expected);
  for (const std::string& name : list_dir(linux_run.path())) {
    EXPECT_TRUE(read_file(run_dir / name) == read_file(linux_run / name))
        << name << " differs from the Linux build's";
  }
}

// The program, stopped by what it has to say, shows a message box over the
// wait window, waits for it, and ends with status 2 once Return closes it.
void WindowsWaitWindow::expect_a_message_box(Process& program) {
  // The box comes over the wait window, both titled scengen; the box is
  // the one that is not the wait window's client area.
  const std::vector<std::string> ids = find_windows(2, 30s);
  ASSERT_EQ(ids.size(), 2u) << "no wait window and message box";
  std::string box;
  int wait_windows = 0;
  for (const std::string& id : ids) {
    Image shot;
    ASSERT_TRUE(desktop_->screenshot(id, &shot));
    if (shot.width == kClientWidth && shot.height == kClientHeight) {
      ++wait_windows;
    } else {
      box = id;
    }
  }
  EXPECT_EQ(wait_windows, 1);
  ASSERT_FALSE(box.empty());

  // The box is modal: the program waits for it.
  EXPECT_EQ(program.wait(500ms), std::nullopt);
  EXPECT_EQ(desktop_->run({"xdotool", "key", "--window", box, "Return"}, 10s).status, 0);
  EXPECT_EQ(program.wait(60s), 2);
}

TEST_F(WindowsWaitWindow, ShowsAFatalCheckInAMessageBox) {
  TempDir run_dir;
  const std::unique_ptr<Process> program = start_in(run_dir, {"SCENGEN_TEST_ERRORE=1251"});
  ASSERT_TRUE(program->started());
  expect_a_message_box(*program);
}

// A double-clicked run has no console to say why it stopped: a text that
// cannot be written (a folder has its name) is told in the box too, and
// the texts after it are not written.
TEST_F(WindowsWaitWindow, ShowsWhyARunStoppedInAMessageBox) {
  TempDir run_dir;
  std::filesystem::create_directory(run_dir / "Tolvo_Sarmaleonte_R31474_note.txt");
  const std::unique_ptr<Process> program = start_in(run_dir, {});
  ASSERT_TRUE(program->started());
  expect_a_message_box(*program);
  EXPECT_FALSE(std::filesystem::exists(run_dir / "Tolvo_Sarmaleonte_R31474_scheda_treno.txt"));
  EXPECT_FALSE(std::filesystem::exists(run_dir / "Tolvo_Sarmaleonte_R31474.dat"));
}

}  // namespace
}  // namespace scengen
