
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/status21/src/platform/machine/keyboard.cpp" "CMakeFiles/zyp_window.dir/src/platform/machine/keyboard.cpp.o" "gcc" "CMakeFiles/zyp_window.dir/src/platform/machine/keyboard.cpp.o.d"
  "/work/wt/status21/src/platform/outputs/window/sound_device.cpp" "CMakeFiles/zyp_window.dir/src/platform/outputs/window/sound_device.cpp.o" "gcc" "CMakeFiles/zyp_window.dir/src/platform/outputs/window/sound_device.cpp.o.d"
  "/work/wt/status21/src/platform/outputs/window/window.cpp" "CMakeFiles/zyp_window.dir/src/platform/outputs/window/window.cpp.o" "gcc" "CMakeFiles/zyp_window.dir/src/platform/outputs/window/window.cpp.o.d"
  "/work/wt/status21/src/platform/outputs/window/x_errors.cpp" "CMakeFiles/zyp_window.dir/src/platform/outputs/window/x_errors.cpp.o" "gcc" "CMakeFiles/zyp_window.dir/src/platform/outputs/window/x_errors.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
