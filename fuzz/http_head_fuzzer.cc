// libFuzzer target: see check_http_head in fuzz_checks.h.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_checks.h"

// libFuzzer calls this once per input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string broken = scengen::fuzz::check_http_head(input);
  if (!broken.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", broken.c_str());
    // Aborting makes libFuzzer record the input as a crash.
    std::abort();
  }
  return 0;
}
