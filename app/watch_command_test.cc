// scengen watch seen from outside: the real program left running in a
// temporary folder, its stderr in a file, its texts rewritten under it, its
// page read from the folder and over HTTP, and ended by a signal.

#include "app/watch_command.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "test/parse_texts.h"
#include "test/raw_http.h"
#include "test/run_program.h"
#include "test/temp_dir.h"
#include "test/tiny_scenario.h"
#include "test/watcher.h"

namespace scengen {
namespace {

using testing::crlf;
using testing::kPatience;
using testing::kTinyLine;
using testing::kTinyTrain;
using testing::list_dir;
using testing::RawConnection;
using testing::read_file;
using testing::TempDir;
using testing::Watcher;
using testing::write_file;

// The tiny scenario's texts, with `line` and `train` in place of its own.
void write_texts(const TempDir& tmp, const std::vector<std::string>& line = kTinyLine,
                 const std::vector<std::string>& train = kTinyTrain) {
  write_file(tmp / "Prova_linea.txt", crlf(line));
  write_file(tmp / "Prova_R1-.txt", crlf(train));
}

// The tiny line 500 m longer, with its gradient keyword misspelt.
std::vector<std::string> longer_misspelt_line() {
  std::vector<std::string> line = kTinyLine;
  line[1] = "lunghezza percorso, 3500";
  line[3] = "pendenze, 0, 5";
  return line;
}

constexpr char kMisspelt[] =
    "Prova_linea.txt:4:1: avviso: 'pendenze' non è una parola chiave: ignorato, e i 2 valori "
    "che seguono [parola-sconosciuta]\n"
    "Prova_linea.txt:4:1: nota: forse 'pendenza'?\n";

// stderr with the milliseconds of its status lines as N.
std::string without_times(std::string err) {
  for (size_t at = err.find("compilato in "); at != std::string::npos;
       at = err.find("compilato in ", at + 1)) {
    const size_t digits = at + 13;
    size_t end = digits;
    while (end < err.size() && std::isdigit(static_cast<unsigned char>(err[end]))) ++end;
    err.replace(digits, end - digits, "N");
  }
  return err;
}

// A save rewrites the data files and the page, on disk and as served, and
// the open events connection is told to reload; SIGTERM then ends the watch
// with that connection still open.
TEST(Watch, ASaveRewritesTheFilesAndThePage) {
  TempDir tmp;
  write_texts(tmp);
  Watcher w(tmp.path(), {"Prova_linea.txt", "Prova_R1-.txt", "--out", "out"});
  ASSERT_TRUE(w.wait_for_compiles(1)) << w.err();
  const std::string first = read_file(tmp / "out/Prova_R1.html");
  const std::string cells = read_file(tmp / "out/Prova_R1.dat");
  EXPECT_NE(first.find("compilato in "), std::string::npos);
  ASSERT_NE(w.port(), 0) << w.err();
  httplib::Client client("127.0.0.1", w.port());
  client.set_read_timeout(60, 0);
  const auto served = client.Get("/");
  ASSERT_TRUE(served);
  EXPECT_EQ(served->body, first);

  std::promise<void> opened, told;
  std::string events;
  std::thread listener([&] {
    httplib::Client events_client("127.0.0.1", w.port());
    events_client.set_read_timeout(60, 0);
    bool first_chunk = true, reloaded = false;
    events_client.Get("/events", [&](const char* data, size_t n) {
      events.append(data, n);
      if (first_chunk) opened.set_value();
      first_chunk = false;
      if (!reloaded && events.find("event: reload\n") != std::string::npos) {
        reloaded = true;
        told.set_value();
      }
      return true;
    });
  });
  ASSERT_EQ(opened.get_future().wait_for(kPatience), std::future_status::ready);

  write_texts(tmp, longer_misspelt_line());
  ASSERT_TRUE(w.wait_for_compiles(2)) << w.err();
  const std::string second = read_file(tmp / "out/Prova_R1.html");
  EXPECT_NE(read_file(tmp / "out/Prova_R1.dat").size(), cells.size());
  EXPECT_NE(second.find("parola-sconosciuta"), std::string::npos);
  EXPECT_NE(second.find("0 errori, 1 avviso"), std::string::npos);
  const auto served_again = client.Get("/");
  ASSERT_TRUE(served_again);
  EXPECT_EQ(served_again->body, second);
  EXPECT_EQ(told.get_future().wait_for(kPatience), std::future_status::ready) << events;

  EXPECT_EQ(w.end_with(SIGTERM), 0) << w.err();
  listener.join();
  EXPECT_EQ(without_times(w.err()),
            "scengen: serving the page at http://127.0.0.1:" + std::to_string(w.port()) +
                "/ (Ctrl-C ends)\n"
                "compilato in N ms: 0 errori, 0 avvisi\n" +
                kMisspelt + "compilato in N ms: 0 errori, 1 avviso\n");
  EXPECT_EQ(w.out(), "");
  EXPECT_EQ(list_dir(tmp / "out"), (std::vector<std::string>{"Prova_R1.dat", "Prova_R1.html",
                                                             "Prova_R1.sim", "Prova_linea.dat"}));
}

// Whether the process holds a socket.
bool holds_a_socket(pid_t pid) {
  const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(fds, ec)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
    if (target.rfind("socket:", 0) == 0) return true;
  }
  return false;
}

// Ten saves that reach it together give one compile; the next save another.
// Without a server it opens no port.
TEST(Watch, ABurstOfSavesGivesOneCompile) {
  TempDir tmp;
  write_texts(tmp);
  Watcher w(tmp.path(), {"Prova_linea.txt", "Prova_R1-.txt", "--no-serve"});
  ASSERT_TRUE(w.wait_for_compiles(1)) << w.err();
  EXPECT_FALSE(holds_a_socket(w.pid()));
  // Stopped, it reads the ten saves' events at once when it goes on.
  kill(w.pid(), SIGSTOP);
  for (int i = 0; i < 10; ++i) {
    std::vector<std::string> train = kTinyTrain;
    train[1] = "velocita, 0, " + std::to_string(50 + 5 * i);
    write_file(tmp / "Prova_R1-.txt", crlf(train));
  }
  kill(w.pid(), SIGCONT);
  ASSERT_TRUE(w.wait_for_compiles(2)) << w.err();
  write_texts(tmp, longer_misspelt_line());
  ASSERT_TRUE(w.wait_until([&] { return w.err().find("1 avviso") != std::string::npos; }))
      << w.err();
  EXPECT_EQ(w.end_with(SIGTERM), 0);
  EXPECT_EQ(without_times(w.err()), std::string("compilato in N ms: 0 errori, 0 avvisi\n") +
                                        "compilato in N ms: 0 errori, 0 avvisi\n" + kMisspelt +
                                        "compilato in N ms: 0 errori, 1 avviso\n");
}

// An editor that deletes the text and writes it anew: the watch waits for
// it, saying so on stderr and as the page, on disk and as served, and
// compiles what comes back onto the page.
TEST(Watch, ATextDeletedAndCreatedAnewIsWaitedFor) {
  TempDir tmp;
  write_texts(tmp);
  Watcher w(tmp.path(), {"Prova_linea.txt", "Prova_R1-.txt"});
  ASSERT_TRUE(w.wait_for_compiles(1)) << w.err();
  httplib::Client client("127.0.0.1", w.port());
  client.set_read_timeout(60, 0);
  const std::string gone = "scengen: Prova_linea.txt is gone; waiting for it to come back";
  std::filesystem::remove(tmp / "Prova_linea.txt");
  ASSERT_TRUE(w.wait_until([&] { return w.err().find("is gone") != std::string::npos; }))
      << w.err();
  const std::string gone_page = read_file(tmp / "Prova_R1.html");
  EXPECT_NE(
      gone_page.find("<section id=\"diagnostics\"><h2>Diagnostics</h2><p class=\"status\">" + gone +
                     "</p></section><p class=\"note\">Nothing to draw: "
                     "Prova_linea.txt is gone.</p>"),
      std::string::npos)
      << gone_page;
  const auto served_gone = client.Get("/");
  ASSERT_TRUE(served_gone);
  EXPECT_EQ(served_gone->body, gone_page);

  write_file(tmp / "Prova_linea.txt", crlf(longer_misspelt_line()));
  ASSERT_TRUE(w.wait_for_compiles(2)) << w.err();
  const std::string back = read_file(tmp / "Prova_R1.html");
  EXPECT_NE(back.find("parola-sconosciuta"), std::string::npos);
  EXPECT_NE(back.find("0 errori, 1 avviso"), std::string::npos);
  EXPECT_EQ(back.find("is gone"), std::string::npos);
  const auto served_back = client.Get("/");
  ASSERT_TRUE(served_back);
  EXPECT_EQ(served_back->body, back);
  EXPECT_EQ(w.end_with(SIGINT), 0);
  EXPECT_EQ(without_times(w.err()),
            "scengen: serving the page at http://127.0.0.1:" + std::to_string(w.port()) +
                "/ (Ctrl-C ends)\n" + "compilato in N ms: 0 errori, 0 avvisi\n" + gone + "\n" +
                kMisspelt + "compilato in N ms: 0 errori, 1 avviso\n");
}

// A text given through a symbolic link, or a chain of them, into other
// folders: a save in place through the link writes the file at the chain's
// end, and is seen there. A new file renamed over the link is seen where
// the link was.
TEST(Watch, ATextSavedThroughALinkIsSeenWhereItLives) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link, its target
  };
  const Case cases[] = {
      {"one link", {{"work/Prova_linea.txt", "../texts/linea.txt"}}},
      {"a chain",
       {{"work/Prova_linea.txt", "../hops/linea.txt"}, {"hops/linea.txt", "../texts/linea.txt"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    for (const char* folder : {"work", "hops", "texts"}) {
      std::filesystem::create_directory(tmp / folder);
    }
    write_file(tmp / "texts/linea.txt", crlf(kTinyLine));
    write_file(tmp / "work/Prova_R1-.txt", crlf(kTinyTrain));
    for (const auto& [link, target] : c.links) {
      std::filesystem::create_symlink(target, tmp / link);
    }
    Watcher w(tmp / "work", {"Prova_linea.txt", "Prova_R1-.txt", "--no-serve"});
    ASSERT_TRUE(w.wait_for_compiles(1)) << w.err();
    write_file(tmp / "work/Prova_linea.txt", crlf(longer_misspelt_line()));
    ASSERT_TRUE(w.wait_for_compiles(2)) << w.err();
    EXPECT_TRUE(std::filesystem::is_symlink(tmp / "work/Prova_linea.txt"));
    write_file(tmp / "work/new.txt", crlf(kTinyLine));
    std::filesystem::rename(tmp / "work/new.txt", tmp / "work/Prova_linea.txt");
    ASSERT_TRUE(w.wait_for_compiles(3)) << w.err();
    EXPECT_EQ(w.end_with(SIGTERM), 0);
    EXPECT_EQ(without_times(w.err()), std::string("compilato in N ms: 0 errori, 0 avvisi\n") +
                                          kMisspelt + "compilato in N ms: 0 errori, 1 avviso\n" +
                                          "compilato in N ms: 0 errori, 0 avvisi\n");
  }
}

// The texts' folder removed while a file in it is held open (a pager, a
// log) gives no notice of its own; its parent's tells. The watch says so in
// one line and ends with status 2.
TEST(Watch, AFolderRemovedWhileAFileInItIsOpenEndsIt) {
  TempDir tmp;
  std::filesystem::create_directory(tmp / "drafts");
  write_file(tmp / "drafts/Prova_linea.txt", crlf(kTinyLine));
  write_file(tmp / "drafts/Prova_R1-.txt", crlf(kTinyTrain));
  Watcher w(tmp.path(), {"drafts/Prova_linea.txt", "drafts/Prova_R1-.txt", "--no-serve"});
  ASSERT_TRUE(w.wait_for_compiles(1)) << w.err();
  const int held = open((tmp / "drafts/held.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  // Stopped, it reads the texts' deletion and the folder's at once, and
  // so says nothing of the texts.
  kill(w.pid(), SIGSTOP);
  std::filesystem::remove_all(tmp / "drafts");
  kill(w.pid(), SIGCONT);
  EXPECT_EQ(w.exit_status(), 2);
  close(held);
  EXPECT_EQ(without_times(w.err()),
            "compilato in N ms: 0 errori, 0 avvisi\n"
            "scengen: cannot watch folder drafts any longer: it was deleted or moved\n");
}

// SIGINT and SIGTERM end the watch with status 0 at once, whatever its
// clients do (20 open event streams, 5 clients sending their heads a byte
// at a time, one that never reads its page), and leave the folder with the
// texts, the compiled files and the page only.
TEST(Watch, SignalsEndItCleanly) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir tmp;
    write_texts(tmp);
    Watcher w(tmp.path(), {"Prova_linea.txt", "Prova_R1-.txt"});
    ASSERT_TRUE(w.wait_for_compiles(1)) << w.err();
    ASSERT_NE(w.port(), 0) << w.err();
    const std::string host = "Host: 127.0.0.1:" + std::to_string(w.port()) + "\r\n\r\n";
    std::vector<RawConnection> clients;
    for (int i = 0; i < 20; ++i) {
      clients.emplace_back(w.port());
      ASSERT_TRUE(clients.back().send("GET /events HTTP/1.1\r\n" + host));
      ASSERT_NE(clients.back().read_some(std::chrono::seconds(10)), "");
    }
    for (int i = 0; i < 5; ++i) {
      clients.emplace_back(w.port());
      clients.back().send("G");
    }
    clients.emplace_back(w.port());
    clients.back().send("GET / HTTP/1.1\r\n" + host);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(w.end_with(signal), 0) << w.err();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    EXPECT_LT(ms, 1000) << "the watch took " << ms << " ms to end";
    EXPECT_EQ(
        list_dir(tmp.path()),
        (std::vector<std::string>{"Prova_R1-.txt", "Prova_R1.dat", "Prova_R1.html", "Prova_R1.sim",
                                  "Prova_linea.dat", "Prova_linea.txt", "watch.err", "watch.out"}));
  }
}

// A compile with errors writes the files as compile does, and the page
// shows the errors at the top as stderr does.
TEST(Watch, ACompileWithErrorsStillWritesTheFilesAndShowsThem) {
  TempDir tmp;
  std::vector<std::string> train = kTinyTrain;
  train[5] = "stazione, 2510, 2, 600, 1, 0, 0, 1,1,0, 2,1,1, 0, 8,5,0, BETA";
  write_texts(tmp, kTinyLine, train);
  Watcher w(tmp.path(), {"Prova_linea.txt", "Prova_R1-.txt", "--no-serve"});
  ASSERT_TRUE(w.wait_for_compiles(1)) << w.err();
  EXPECT_EQ(w.end_with(SIGTERM), 0);
  const std::string error =
      "Prova_R1-.txt:6:1: errore 8: posizione della stazione non multipla di 50, a 2510 m";
  EXPECT_EQ(without_times(w.err()), error + "\ncompilato in N ms: 1 errore, 0 avvisi\n");
  for (const char* file : {"Prova_linea.dat", "Prova_R1.sim", "Prova_R1.dat"}) {
    EXPECT_TRUE(std::filesystem::exists(tmp / file)) << file;
  }
  const std::string page = read_file(tmp / "Prova_R1.html");
  EXPECT_NE(page.find(error), std::string::npos);
  EXPECT_NE(page.find("1 errore, 0 avvisi"), std::string::npos);
}

// Whatever keeps it from starting is one line and status 2, and nothing is
// written.
TEST(Watch, WhatKeepsItFromStartingIsOneLine) {
  // A port taken by another.
  const int taken = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(taken, 1), 0);
  socklen_t size = sizeof address;
  getsockname(taken, reinterpret_cast<sockaddr*>(&address), &size);
  const std::string port = std::to_string(ntohs(address.sin_port));

  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"nowhere/Prova_linea.txt", "Prova_R1-.txt"},
       "scengen: cannot watch folder nowhere: No such file or directory\n"},
      {{"Prova_R1-.txt/Prova_linea.txt", "Prova_R1-.txt", "--scenario", "Prova"},
       "scengen: cannot watch folder Prova_R1-.txt: Not a directory\n"},
      {{"Altra_linea.txt", "Prova_R1-.txt", "--train", "R1"},
       "scengen: cannot watch Altra_linea.txt: there is no such file\n"},
      {{"Prova_linea.txt", "Prova_R1-.txt", "--port", port},
       "scengen: cannot serve on 127.0.0.1:" + port + ": Address already in use\n"},
      {{"Prova_linea.txt", "Prova_R1-.txt", "-o", "./Prova_R1-.txt"},
       "scengen: the page ./Prova_R1-.txt would replace the input Prova_R1-.txt\n"},
      {{"Prova_linea.txt"}, "scengen: watch needs LINE_TEXT and TRAIN_TEXT (see scengen --help)\n"},
      {{"Prova_linea.txt", "Prova_R1-.txt", "--port", "1", "--no-serve"},
       "scengen: --port does not go with --no-serve, which opens no port (see scengen --help)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    TempDir tmp;
    write_texts(tmp);
    Watcher w(tmp.path(), c.args);
    EXPECT_EQ(w.exit_status(), 2);
    EXPECT_EQ(w.err(), c.err);
    EXPECT_EQ(list_dir(tmp.path()), (std::vector<std::string>{"Prova_R1-.txt", "Prova_linea.txt",
                                                              "watch.err", "watch.out"}));
  }
  close(taken);
}

}  // namespace
}  // namespace scengen
