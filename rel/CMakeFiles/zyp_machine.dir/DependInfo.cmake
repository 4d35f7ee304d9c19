
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/status21/rel/generated/font_table.cpp" "CMakeFiles/zyp_machine.dir/generated/font_table.cpp.o" "gcc" "CMakeFiles/zyp_machine.dir/generated/font_table.cpp.o.d"
  "/work/wt/status21/src/platform/machine/adapters.cpp" "CMakeFiles/zyp_machine.dir/src/platform/machine/adapters.cpp.o" "gcc" "CMakeFiles/zyp_machine.dir/src/platform/machine/adapters.cpp.o.d"
  "/work/wt/status21/src/platform/machine/call_log.cpp" "CMakeFiles/zyp_machine.dir/src/platform/machine/call_log.cpp.o" "gcc" "CMakeFiles/zyp_machine.dir/src/platform/machine/call_log.cpp.o.d"
  "/work/wt/status21/src/platform/machine/cp437.cpp" "CMakeFiles/zyp_machine.dir/src/platform/machine/cp437.cpp.o" "gcc" "CMakeFiles/zyp_machine.dir/src/platform/machine/cp437.cpp.o.d"
  "/work/wt/status21/src/platform/machine/framebuffer.cpp" "CMakeFiles/zyp_machine.dir/src/platform/machine/framebuffer.cpp.o" "gcc" "CMakeFiles/zyp_machine.dir/src/platform/machine/framebuffer.cpp.o.d"
  "/work/wt/status21/src/platform/machine/glyphs.cpp" "CMakeFiles/zyp_machine.dir/src/platform/machine/glyphs.cpp.o" "gcc" "CMakeFiles/zyp_machine.dir/src/platform/machine/glyphs.cpp.o.d"
  "/work/wt/status21/src/platform/machine/graphics.cpp" "CMakeFiles/zyp_machine.dir/src/platform/machine/graphics.cpp.o" "gcc" "CMakeFiles/zyp_machine.dir/src/platform/machine/graphics.cpp.o.d"
  "/work/wt/status21/src/platform/machine/keyboard.cpp" "CMakeFiles/zyp_machine.dir/src/platform/machine/keyboard.cpp.o" "gcc" "CMakeFiles/zyp_machine.dir/src/platform/machine/keyboard.cpp.o.d"
  "/work/wt/status21/src/platform/machine/machine.cpp" "CMakeFiles/zyp_machine.dir/src/platform/machine/machine.cpp.o" "gcc" "CMakeFiles/zyp_machine.dir/src/platform/machine/machine.cpp.o.d"
  "/work/wt/status21/src/platform/machine/monitor_view.cpp" "CMakeFiles/zyp_machine.dir/src/platform/machine/monitor_view.cpp.o" "gcc" "CMakeFiles/zyp_machine.dir/src/platform/machine/monitor_view.cpp.o.d"
  "/work/wt/status21/src/platform/machine/ports.cpp" "CMakeFiles/zyp_machine.dir/src/platform/machine/ports.cpp.o" "gcc" "CMakeFiles/zyp_machine.dir/src/platform/machine/ports.cpp.o.d"
  "/work/wt/status21/src/platform/machine/raster.cpp" "CMakeFiles/zyp_machine.dir/src/platform/machine/raster.cpp.o" "gcc" "CMakeFiles/zyp_machine.dir/src/platform/machine/raster.cpp.o.d"
  "/work/wt/status21/src/platform/machine/speaker.cpp" "CMakeFiles/zyp_machine.dir/src/platform/machine/speaker.cpp.o" "gcc" "CMakeFiles/zyp_machine.dir/src/platform/machine/speaker.cpp.o.d"
  "/work/wt/status21/src/platform/machine/text_cells.cpp" "CMakeFiles/zyp_machine.dir/src/platform/machine/text_cells.cpp.o" "gcc" "CMakeFiles/zyp_machine.dir/src/platform/machine/text_cells.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
