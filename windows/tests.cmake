# The Windows test suite: the tests of every room that Windows builds, in one
# scengen_tests.exe that CTest runs under Wine as a single test (a Wine start
# costs about half a second: one for each of some four hundred tests would
# take longer than the whole suite). GoogleTest is built here from Debian's sources (googletest),
# for MinGW, static like the program.
#
# Left out, with their reasons:
#   watch/*, import/*, app/watch_command_test.cc, app/import_*_test.cc: the
#     watch and import rooms and their helper programs are not built for
#     Windows (libcpp-httplib, libxml2 and GeographicLib are not there).
#   app/page_in_browser_test.cc, test/browser_session.cc, test/watcher.cc:
#     they drive Chromium through a pipe on fds 3 and 4 and start `scengen
#     watch`, neither of which Windows has; the test reads a GPX track with
#     the import room.
#   test/page_check.cc reads the pages with MSXML there (Wine has it), as
#     MinGW has no libxml2 here; its read_png, for the Chromium test only,
#     has no libpng and throws.
#   test/plan_track.cc draws tracks for the import room's tests only.
#   test/windows_window_test.cc drives the Windows program from the Linux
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
add_library(scengen_fuzz_checks STATIC fuzz/fuzz_checks.cc)
target_link_libraries(scengen_fuzz_checks PUBLIC scengen_app nlohmann_json::nlohmann_json)
target_include_directories(scengen_fuzz_checks PUBLIC ${PROJECT_SOURCE_DIR})

enable_testing()
add_executable(scengen_tests
  app/command_line_test.cc
  app/compile_command_test.cc
  app/compile_report_test.cc
  app/console_test.cc
  app/decompile_command_test.cc
  app/dump_command_test.cc
  app/example_scenario_test.cc
  app/file_names_test.cc
  app/helper_test.cc
  app/manual_pages_test.cc
  app/reference_test.cc
  app/file_system_faults_test.cc
  app/golden_outputs_test.cc
  app/report_command_test.cc
  app/run_sequence_test.cc
  app/subcommands_test.cc
  app/text_file_test.cc
  app/text_writers_test.cc
  app/windows_program_test.cc
  app/word_wrap_test.cc
  report/caption_parts_test.cc
  report/html_report_test.cc
  report/html_text_test.cc
  report/label_layout_test.cc
  inspect/compiled_files_test.cc
  inspect/input_file_test.cc
  inspect/json_line_test.cc
  lsp/completion_test.cc
  lsp/document_symbols_test.cc
  lsp/hover_test.cc
  lsp/inlay_hints_test.cc
  lsp/message_reader_test.cc
  lsp/neovim_client_test.cc
  lsp/pairing_test.cc
  lsp/quick_fixes_test.cc
  lsp/semantic_tokens_test.cc
  lsp/server_features_test.cc
  lsp/server_protocol_test.cc
  lsp/server_test.cc
  lsp/signature_help_test.cc
  lsp/text_entries_test.cc
  lsp/text_lines_test.cc
  inspect/plan_survey_test.cc
  inspect/scenario_view_test.cc
  output/byte_writer_test.cc
  output/cell_file_test.cc
  output/compile_test.cc
  output/error_report_test.cc
  output/file_layouts_test.cc
  output/final_passes_test.cc
  output/item_file_test.cc
  output/line_plan_file_test.cc
  output/plan_stream_test.cc
  output/replace_file_test.cc
  output/scenario_codes_test.cc
  compiler/chainage_order_test.cc
  compiler/item_reader_test.cc
  compiler/keywords_test.cc
  compiler/line_text_reader_test.cc
  compiler/mountains_test.cc
  compiler/signals_test.cc
  compiler/slowdowns_test.cc
  compiler/source_texts_test.cc
  compiler/speed_indicators_test.cc
  compiler/plan_bytes_test.cc
  compiler/track_model_test.cc
  compiler/track_plan_test.cc
  compiler/train_text_reader_test.cc
  compiler/cell_holders_test.cc
  compiler/read_on_test.cc
  compiler/record_table_test.cc
  compiler/warnings_test.cc
  decompile/line_text_test.cc
  decompile/mountain_records_test.cc
  decompile/plan_curves_test.cc
  decompile/reduction_marks_test.cc
  decompile/round_trip_test.cc
  decompile/run_records_test.cc
  decompile/signal_records_test.cc
  decompile/slowdown_records_test.cc
  decompile/station_records_test.cc
  decompile/text_rows_test.cc
  decompile/train_text_test.cc
  scenario/line_text_test.cc
  scenario/notes_test.cc
  scenario/slowdown_notice_test.cc
  scenario/timetable_card_test.cc
  scenario/train_text_test.cc
  bench/max_line_test.cc
  fuzz/fuzz_checks_test.cc
  test/lsp_session.cc
  test/page_check.cc
  test/run_program.cc
  report/sha256_test.cc
  test/temp_dir.cc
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
