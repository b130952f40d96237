#include "test/run_program.h"

#ifdef _WIN32
#include <windows.h>

#include <stdexcept>
#include <vector>
#else
#include <sys/wait.h>

#include <cstdlib>
#endif

#include "compiler/path_text.h"
#include "test/temp_dir.h"

namespace scengen::testing {

std::string joined_name(std::string with_slashes) {
#ifdef _WIN32
  for (char& c : with_slashes) {
    if (c == '/') c = '\\';
  }
#endif
  return with_slashes;
}

std::string quoted(const std::filesystem::path& path) {
  std::string q = "'";
  for (const char c : utf8_of(path)) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

#ifdef _WIN32

namespace {

// The words of `args` as a POSIX shell splits them: blanks part them,
// quotes and backslashes keep what they hold. Windows has no such shell,
// and the tests' arguments are written for one; anything more than plain
// words (a redirection, a pipe, a variable, a pattern) is refused rather
// than passed on as text.
std::vector<std::string> shell_words(const std::string& args) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const char c = args[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
      continue;
    }
    if (c == '\'') {
      const size_t end = args.find('\'', i + 1);
      if (end == std::string::npos) throw std::invalid_argument("unclosed ' in: " + args);
      word += args.substr(i + 1, end - i - 1);
      i = end;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i >= args.size()) throw std::invalid_argument("unclosed \" in: " + args);
        if (args[i] == '"') break;
        if (args[i] == '$' || args[i] == '`') {
          throw std::invalid_argument("no shell to expand " + std::string(1, args[i]) +
                                      " in: " + args);
        }
        if (args[i] == '\\' && i + 1 < args.size() &&
            std::string("\"\\$`").find(args[i + 1]) != std::string::npos) {
          ++i;
        }
        word += args[i];
      }
    } else if (c == '\\') {
      if (i + 1 >= args.size()) throw std::invalid_argument("a lone \\ ends: " + args);
      word += args[++i];
    } else if (std::string("|&;<>()$`*?").find(c) != std::string::npos ||
               (!in_word && (c == '#' || c == '~'))) {
      throw std::invalid_argument("no shell for " + std::string(1, c) + " in: " + args);
    } else {
      word += c;
    }
    in_word = true;
  }
  if (in_word) words.push_back(word);
  return words;
}

// One word of a Windows command line, as the C runtime's argument parser
// takes it back: quoted when it holds a blank or a quote or is empty, with
// the backslashes before a quote (or before the closing one) doubled.
std::wstring command_word(const std::wstring& word) {
  if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) return word;
  std::wstring q = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') backslashes = backslashes * 2 + 1;
    q.append(backslashes, L'\\');
    backslashes = 0;
    q += c;
  }
  q.append(backslashes * 2, L'\\');
  return q + L"\"";
}

HANDLE inheritable_file(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

// No shell: the words of `args` become the program's arguments, its
// output goes to files through handles it inherits, and its input is NUL.
// An exit by an exception (an access violation, say: status 0xC0000005)
// is the crash that the POSIX build sees as a death by a signal.
Result run(const std::filesystem::path& exe, const std::string& args,
           const std::filesystem::path& cwd) {
  std::wstring command_line = command_word(exe.native());
  for (const std::string& word : shell_words(args)) {
    command_line += L" " + command_word(path_of(word).native());
  }
  TempDir capture;
  HANDLE in = inheritable_file("NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE out = inheritable_file(capture / "out", GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE err = inheritable_file(capture / "err", GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  Result r;
  const BOOL started = in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE &&
                       err != INVALID_HANDLE_VALUE &&
                       CreateProcessW(exe.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, cwd.c_str(), &startup, &process);
  const DWORD start_error = GetLastError();
  for (HANDLE h : {in, out, err}) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  if (!started) {
    // As a shell says of a program it cannot start.
    r.status = 127;
    r.err = "cannot start " + utf8_of(exe) + ": Windows error " + std::to_string(start_error);
    return r;
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  r.status = code >= 0xC0000000u ? -1 : static_cast<int>(code);
  r.out = read_file(capture / "out");
  r.err = read_file(capture / "err");
  return r;
}

#else

Result run(const std::filesystem::path& exe, const std::string& args,
           const std::filesystem::path& cwd) {
  TempDir capture;
  const std::string command = "cd " + quoted(cwd) + " && " + quoted(exe) + " " + args + " >" +
                              quoted(capture / "out") + " 2>" + quoted(capture / "err");
  const int raw = std::system(command.c_str());
  Result r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = read_file(capture / "out");
  r.err = read_file(capture / "err");
  return r;
}

#endif

}  // namespace scengen::testing
