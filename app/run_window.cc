#include "app/run_window.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "app/console.h"
#include "compiler/path_text.h"

namespace scengen {
namespace {

constexpr wchar_t kClassName[] = L"scengen_wait";
// The title of the wait window and of the message box.
constexpr wchar_t kTitle[] = L"scengen";

// The layout in twips, 1440 to the inch, turned into pixels for the
// screen's dots per inch.
constexpr int kClientWidthTwips = 4200;
constexpr int kClientHeightTwips = 2688;
constexpr int kLabelLeftTwips = 960;
constexpr int kLabelTopTwips = 960;
constexpr int kLabelWidthTwips = 2652;
constexpr int kLabelHeightTwips = 792;
constexpr int kLabelPoints = 24;
constexpr wchar_t kLabelFont[] = L"MS Sans Serif";

// Twips to pixels at `dpi`, rounded to the nearest (MulDiv rounds).
int pixels(int twips, int dpi) { return MulDiv(twips, dpi, 1440); }

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The window goes when the run ends; the run cannot be stopped from it.
  if (message == WM_CLOSE) return 0;
  return DefWindowProcW(window, message, wparam, lparam);
}

bool register_class(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = window_procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // The label's own background is this colour too (WM_CTLCOLORSTATIC's
  // default).
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = kClassName;
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// SCENGEN_TEST_HOLD_WINDOW_MS as a number of milliseconds; nothing when it
// is unset or not a whole number that fits.
std::optional<std::uint32_t> hold_milliseconds() {
  const char* value = std::getenv("SCENGEN_TEST_HOLD_WINDOW_MS");
  if (value == nullptr) return std::nullopt;
  const char* end = value + std::strlen(value);
  std::uint32_t ms = 0;
  const auto [stop, ec] = std::from_chars(value, end, ms);
  if (ec != std::errc() || stop != end) return std::nullopt;
  return ms;
}

// Handles the thread's messages for `ms` milliseconds.
void pump_messages(std::uint32_t ms) {
  const ULONGLONG deadline = GetTickCount64() + ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
  }
}

}  // namespace

std::unique_ptr<WaitWindow> WaitWindow::show() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!register_class(instance)) return nullptr;

  int dpi_x = 96;
  int dpi_y = 96;
  if (const HDC screen = GetDC(nullptr)) {
    dpi_x = GetDeviceCaps(screen, LOGPIXELSX);
    dpi_y = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  if (dpi_x <= 0 || dpi_y <= 0) dpi_x = dpi_y = 96;

  // A fixed-size window with a title bar, sized so that its client area
  // is the layout's.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  RECT frame{0, 0, pixels(kClientWidthTwips, dpi_x), pixels(kClientHeightTwips, dpi_y)};
  if (!AdjustWindowRectEx(&frame, style, FALSE, 0)) return nullptr;
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // In the middle of the screen's work area.
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int x = work.left + (work.right - work.left - width) / 2;
  const int y = work.top + (work.bottom - work.top - height) / 2;

  const HWND window = CreateWindowExW(0, kClassName, kTitle, style, x, y, width, height, nullptr,
                                      nullptr, instance, nullptr);
  if (window == nullptr) return nullptr;

  const HFONT font = CreateFontW(-MulDiv(kLabelPoints, dpi_y, 72), 0, 0, 0, FW_BOLD, FALSE, FALSE,
                                 FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kLabelFont);
  const std::wstring caption = utf16_of(kWaitLabel);
  const HWND label =
      CreateWindowExW(0, L"STATIC", caption.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                      pixels(kLabelLeftTwips, dpi_x), pixels(kLabelTopTwips, dpi_y),
                      pixels(kLabelWidthTwips, dpi_x), pixels(kLabelHeightTwips, dpi_y), window,
                      nullptr, instance, nullptr);
  if (label == nullptr || font == nullptr) {
    DestroyWindow(window);
    if (font != nullptr) DeleteObject(font);
    return nullptr;
  }
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  ShowWindow(window, SW_SHOWNORMAL);
  // Painted now, the label with it: no message loop will paint it later.
  UpdateWindow(window);
  return std::unique_ptr<WaitWindow>(new WaitWindow(window, font));
}

WaitWindow::~WaitWindow() {
  if (const std::optional<std::uint32_t> ms = hold_milliseconds()) pump_messages(*ms);
  // The label goes with its parent, and only then its font.
  DestroyWindow(static_cast<HWND>(window_));
  DeleteObject(static_cast<HFONT>(font_));
}

void show_message_box(const std::string& message_utf8) {
  // No owner window: MB_TASKMODAL disables the thread's windows (the wait
  // window) while the box is up.
  MessageBoxW(nullptr, utf16_of(message_utf8).c_str(), kTitle,
              MB_OK | MB_TASKMODAL | MB_SETFOREGROUND);
}

bool started_without_console() {
  // A program of the GUI subsystem gets no console at all. A console
  // program started from a shell shares the shell's console, so at least
  // two processes are attached to it; started from Explorer or a
  // shortcut, Windows gives it a console of its own, whose only process it
  // is. A program started by another with a new console of its own, or
  // with none at all (detached, or hidden from the desktop), looks the
  // same, and is taken as double-clicked too.
  if (GetConsoleWindow() == nullptr) return true;
  DWORD processes[2] = {};
  return GetConsoleProcessList(processes, 2) == 1;
}

bool built_for_window_subsystem() {
  const auto* image = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
  return nt->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI;
}

void attach_caller_console() {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  const bool out_unset = out == nullptr || out == INVALID_HANDLE_VALUE;
  const bool err_unset = err == nullptr || err == INVALID_HANDLE_VALUE;
  if (!out_unset && !err_unset) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (out_unset) (void)std::freopen("CONOUT$", "w", stdout);
  if (err_unset) (void)std::freopen("CONOUT$", "w", stderr);
}

bool stderr_redirected() {
  const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(handle);
  return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

}  // namespace scengen
