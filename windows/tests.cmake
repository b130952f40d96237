# The Windows test suite: the tests of every room that Windows builds, in one
# scengen_tests.exe that CTest runs under Wine as a single test (a Wine start
# costs about half a second: one for each of some four hundred tests would
# take longer than the whole suite). GoogleTest is built here from Debian's sources (googletest),
# for MinGW, static like the program.
#
# Left out, with their reasons:
#   watch/*, import/*, app/watch_command_test.cc, app/import_*_test.cc: the
#     watch and import rooms and their helper programs are not built for
#     Windows (the watch waits on inotify and epoll; libxml2 and
#     GeographicLib are not there). The watch's reader of request heads and
#     its rules are plain C++: the fuzz checks build them, so that the
#     seeds and regressions of their target run here too.
#   app/page_in_browser_test.cc, test/browser_session.cc, test/watcher.cc:
#     they drive Chromium through a pipe on fds 3 and 4 and start `scengen
#     watch`, neither of which Windows has; the test reads a GPX track with
#     the import room.
#   test/page_check.cc reads the pages with MSXML there (Wine has it), as
#     MinGW has no libxml2 here; its read_png, for the Chromium test only,
#     has no libpng and throws.
#   test/plan_track.cc draws tracks for the import room's tests only.
#   test/windows_window_test.cc, test/windows_bytes_test.cc,
#     test/windows_console_test.cc,
#     test/windows_zip_test.cc and
#     test/xwd_image.cc drive the Windows programs from the Linux
#     suite.
#   bench/compile_bench.cc needs Google Benchmark; the benchmark's maximum
#     line (bench/max_line.cc) is plain C++ and its test runs.

if(NOT SCENGEN_TESTS)
  return()
endif()

set(BUILD_GMOCK OFF)
set(INSTALL_GTEST OFF)
add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

add_library(scengen_max_line STATIC bench/max_line.cc)
target_include_directories(scengen_max_line PUBLIC ${PROJECT_SOURCE_DIR})

# What the fuzz targets check; the tests run the seeds and the regressions.
add_library(scengen_fuzz_checks STATIC fuzz/fuzz_checks.cc watch/http_request.cc
                                       watch/page_requests.cc)
target_link_libraries(scengen_fuzz_checks PUBLIC scengen_app nlohmann_json::nlohmann_json)
target_include_directories(scengen_fuzz_checks PUBLIC ${PROJECT_SOURCE_DIR})

enable_testing()
add_executable(scengen_tests ${scengen_shared_tests}
  app/windows_program_test.cc
)
target_link_libraries(scengen_tests PRIVATE scengen_app scengen_max_line scengen_fuzz_checks gtest
                                            gtest_main nlohmann_json::nlohmann_json ole32 oleaut32 uuid)
target_link_options(scengen_tests PRIVATE -static)
target_include_directories(scengen_tests PRIVATE ${PROJECT_SOURCE_DIR})

# The suite runs inside Wine, which sees the Unix root as drive Z:. The
# program and the sources are named there with forward slashes, which
# Windows takes as well, so that the names can stand unquoted in the tests'
# argument texts (test/run_program.h), where a backslash escapes.
target_compile_definitions(scengen_tests PRIVATE SCENGEN_EXE="Z:$<TARGET_FILE:scengen>"
                                                 SCENGEN_SOURCE_DIR="Z:${PROJECT_SOURCE_DIR}")
add_dependencies(scengen_tests scengen)

# The whole suite in one Wine process; the emulator goes in front.
add_test(NAME windows.scengen_tests COMMAND scengen_tests)
set_tests_properties(windows.scengen_tests PROPERTIES TIMEOUT 1800)
