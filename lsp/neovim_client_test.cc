// A real editor's client: Neovim's built-in one, run headless, opens the
// carried line text beside its train text, types `pendenze` over
// `pendenza`, and prints the diagnostics it is sent.

#include <gtest/gtest.h>

#include <string>

#include "scenario/line_text.h"
#include "scenario/train_text.h"
#include "test/parse_texts.h"
#include "test/run_program.h"
#include "test/temp_dir.h"

namespace scengen {
namespace {

using testing::TempDir;

// Neovim 0.7's client: start_client, buf_attach_client, vim.diagnostic.
// Each diagnostic on one line, its message's line breaks as " | ".
constexpr const char* kScript = R"lua(
local client = vim.lsp.start_client({
  name = 'scengen', cmd = { _G.scengen_exe, 'lsp' },
  root_dir = vim.fn.fnamemodify(_G.scengen_file, ':h'),
  -- The client's own wait before it sends a change (150 ms by default):
  -- none, so that what is timed is the server's.
  flags = { debounce_text_changes = 0 },
})
vim.cmd('edit ' .. vim.fn.fnameescape(_G.scengen_file))
vim.lsp.buf_attach_client(0, client)
local function show(label)
  io.stdout:write(label .. '\n')
  for _, d in ipairs(vim.diagnostic.get(0)) do
    io.stdout:write(string.format('%d:%d-%d:%d %s [%s] %s\n', d.lnum + 1, d.col + 1,
      d.end_lnum + 1, d.end_col + 1, vim.diagnostic.severity[d.severity], tostring(d.code),
      (d.message:gsub('\n', ' | '))))
  end
end
-- The first compile publishes no diagnostics for the clean text: wait for
-- the client to be attached and the server to have answered once.
vim.wait(10000, function() return vim.lsp.buf_is_attached(0, client) end, 5)
vim.wait(300)
show('opened')
-- Typing: the word on line 179 becomes `pendenze`.
local row = vim.api.nvim_buf_get_lines(0, 178, 179, true)[1]
vim.api.nvim_buf_set_lines(0, 178, 179, true, { (row:gsub('^pendenza', 'pendenze')) })
local start = vim.loop.hrtime()
vim.wait(10000, function() return #vim.diagnostic.get(0) > 0 end, 1)
io.stderr:write(string.format('diagnostics after %.0f ms\n', (vim.loop.hrtime() - start) / 1e6))
show('typed')
vim.lsp.stop_client(client)
vim.cmd('qa!')
)lua";

TEST(NeovimClient, TypingAMisspeltKeywordUnderlinesItWithItsSuggestion) {
#ifdef _WIN32
  // GTEST_SKIP returns from the test, so nothing below runs on Windows.
  GTEST_SKIP() << "needs Neovim, which the Windows build does not run";
#endif
  // command -v exits non-zero when nvim is not on the PATH, which stops the test here with a hint
  // rather than a failed run below.
  const testing::Result which = testing::run("/bin/sh", "-c 'command -v nvim'", ".");
  ASSERT_EQ(which.status, 0) << "no nvim: ./setup tests installs Debian's neovim";
  TempDir dir;
  // Both texts are written with CR LF line ends. The script opens the line text, and the train
  // text sits beside it in the same directory.
  testing::write_file(dir / "Valdo_linea.txt", testing::crlf(line_text()));
  testing::write_file(dir / "Valdo_R7-.txt", testing::crlf(train_text()));
  testing::write_file(dir / "client.lua", kScript);
  // The two paths reach the Lua script as globals, set by --cmd before client.lua is loaded.
  // SCENGEN_EXE is the program the script starts with the lsp argument.
  const std::string setup = "lua _G.scengen_exe = '" + std::string(SCENGEN_EXE) +
                            "'; _G.scengen_file = '" + (dir / "Valdo_linea.txt").string() + "'";
  const testing::Result r = testing::run(
      "nvim",
      "--headless --clean -u NONE --cmd " + testing::quoted(setup) + " -c 'luafile client.lua'",
      dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "opened\n"
            "typed\n"
            "179:1-179:9 WARN [parola-sconosciuta] 'pendenze' non è una parola chiave: ignorato, "
            "e i 2 valori che seguono | forse 'pendenza'?\n");
  // The script's stderr carries the time from the edit to the diagnostics; printing it leaves that
  // timing in the test log.
  std::cout << r.err;
}

}  // namespace
}  // namespace scengen
