
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/status21/src/platform/outputs/terminal/terminal_keys.cpp" "tests/CMakeFiles/zyp_tests.dir/__/src/platform/outputs/terminal/terminal_keys.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/__/src/platform/outputs/terminal/terminal_keys.cpp.o.d"
  "/work/wt/status21/tests/byte_pieces_test.cpp" "tests/CMakeFiles/zyp_tests.dir/byte_pieces_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/byte_pieces_test.cpp.o.d"
  "/work/wt/status21/tests/dos/console_test.cpp" "tests/CMakeFiles/zyp_tests.dir/dos/console_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/dos/console_test.cpp.o.d"
  "/work/wt/status21/tests/dos/input_test.cpp" "tests/CMakeFiles/zyp_tests.dir/dos/input_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/dos/input_test.cpp.o.d"
  "/work/wt/status21/tests/dos/warnings_test.cpp" "tests/CMakeFiles/zyp_tests.dir/dos/warnings_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/dos/warnings_test.cpp.o.d"
  "/work/wt/status21/tests/harness.cpp" "tests/CMakeFiles/zyp_tests.dir/harness.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/harness.cpp.o.d"
  "/work/wt/status21/tests/interpreter/colours_test.cpp" "tests/CMakeFiles/zyp_tests.dir/interpreter/colours_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/interpreter/colours_test.cpp.o.d"
  "/work/wt/status21/tests/interpreter/commands_test.cpp" "tests/CMakeFiles/zyp_tests.dir/interpreter/commands_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/interpreter/commands_test.cpp.o.d"
  "/work/wt/status21/tests/interpreter/convert_test.cpp" "tests/CMakeFiles/zyp_tests.dir/interpreter/convert_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/interpreter/convert_test.cpp.o.d"
  "/work/wt/status21/tests/interpreter/corpus_test.cpp" "tests/CMakeFiles/zyp_tests.dir/interpreter/corpus_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/interpreter/corpus_test.cpp.o.d"
  "/work/wt/status21/tests/interpreter/display_test.cpp" "tests/CMakeFiles/zyp_tests.dir/interpreter/display_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/interpreter/display_test.cpp.o.d"
  "/work/wt/status21/tests/interpreter/geometry_test.cpp" "tests/CMakeFiles/zyp_tests.dir/interpreter/geometry_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/interpreter/geometry_test.cpp.o.d"
  "/work/wt/status21/tests/interpreter/language_test.cpp" "tests/CMakeFiles/zyp_tests.dir/interpreter/language_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/interpreter/language_test.cpp.o.d"
  "/work/wt/status21/tests/interpreter/reference_test.cpp" "tests/CMakeFiles/zyp_tests.dir/interpreter/reference_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/interpreter/reference_test.cpp.o.d"
  "/work/wt/status21/tests/interpreter/reset_test.cpp" "tests/CMakeFiles/zyp_tests.dir/interpreter/reset_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/interpreter/reset_test.cpp.o.d"
  "/work/wt/status21/tests/machine/font_test.cpp" "tests/CMakeFiles/zyp_tests.dir/machine/font_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/machine/font_test.cpp.o.d"
  "/work/wt/status21/tests/machine/framebuffer_test.cpp" "tests/CMakeFiles/zyp_tests.dir/machine/framebuffer_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/machine/framebuffer_test.cpp.o.d"
  "/work/wt/status21/tests/machine/keyboard_test.cpp" "tests/CMakeFiles/zyp_tests.dir/machine/keyboard_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/machine/keyboard_test.cpp.o.d"
  "/work/wt/status21/tests/machine/raster_test.cpp" "tests/CMakeFiles/zyp_tests.dir/machine/raster_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/machine/raster_test.cpp.o.d"
  "/work/wt/status21/tests/machine/speaker_test.cpp" "tests/CMakeFiles/zyp_tests.dir/machine/speaker_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/machine/speaker_test.cpp.o.d"
  "/work/wt/status21/tests/outputs/module_test.cpp" "tests/CMakeFiles/zyp_tests.dir/outputs/module_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/outputs/module_test.cpp.o.d"
  "/work/wt/status21/tests/outputs/output_test.cpp" "tests/CMakeFiles/zyp_tests.dir/outputs/output_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/outputs/output_test.cpp.o.d"
  "/work/wt/status21/tests/outputs/terminal_keys_test.cpp" "tests/CMakeFiles/zyp_tests.dir/outputs/terminal_keys_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/outputs/terminal_keys_test.cpp.o.d"
  "/work/wt/status21/tests/outputs/terminal_test.cpp" "tests/CMakeFiles/zyp_tests.dir/outputs/terminal_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/outputs/terminal_test.cpp.o.d"
  "/work/wt/status21/tests/outputs/video_test.cpp" "tests/CMakeFiles/zyp_tests.dir/outputs/video_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/outputs/video_test.cpp.o.d"
  "/work/wt/status21/tests/outputs/window_test.cpp" "tests/CMakeFiles/zyp_tests.dir/outputs/window_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/outputs/window_test.cpp.o.d"
  "/work/wt/status21/tests/package/editors_test.cpp" "tests/CMakeFiles/zyp_tests.dir/package/editors_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/package/editors_test.cpp.o.d"
  "/work/wt/status21/tests/package/install_test.cpp" "tests/CMakeFiles/zyp_tests.dir/package/install_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/package/install_test.cpp.o.d"
  "/work/wt/status21/tests/run/hostile_test.cpp" "tests/CMakeFiles/zyp_tests.dir/run/hostile_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/run/hostile_test.cpp.o.d"
  "/work/wt/status21/tests/run/lsp_test.cpp" "tests/CMakeFiles/zyp_tests.dir/run/lsp_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/run/lsp_test.cpp.o.d"
  "/work/wt/status21/tests/run/run_test.cpp" "tests/CMakeFiles/zyp_tests.dir/run/run_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/run/run_test.cpp.o.d"
  "/work/wt/status21/tests/run/settings_test.cpp" "tests/CMakeFiles/zyp_tests.dir/run/settings_test.cpp.o" "gcc" "tests/CMakeFiles/zyp_tests.dir/run/settings_test.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/status21/rel/CMakeFiles/zyp_interp.dir/DependInfo.cmake"
  "/work/wt/status21/rel/CMakeFiles/zyp_run.dir/DependInfo.cmake"
  "/work/wt/status21/rel/CMakeFiles/zyp_outputs.dir/DependInfo.cmake"
  "/work/wt/status21/rel/CMakeFiles/zyp_reference.dir/DependInfo.cmake"
  "/work/wt/status21/rel/CMakeFiles/zyp_dos.dir/DependInfo.cmake"
  "/work/wt/status21/rel/CMakeFiles/zyp_machine.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
