
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/status21/src/platform/dos/console.cpp" "CMakeFiles/zyp_dos.dir/src/platform/dos/console.cpp.o" "gcc" "CMakeFiles/zyp_dos.dir/src/platform/dos/console.cpp.o.d"
  "/work/wt/status21/src/platform/dos/pc_input.cpp" "CMakeFiles/zyp_dos.dir/src/platform/dos/pc_input.cpp.o" "gcc" "CMakeFiles/zyp_dos.dir/src/platform/dos/pc_input.cpp.o.d"
  "/work/wt/status21/src/platform/dos/pc_services.cpp" "CMakeFiles/zyp_dos.dir/src/platform/dos/pc_services.cpp.o" "gcc" "CMakeFiles/zyp_dos.dir/src/platform/dos/pc_services.cpp.o.d"
  "/work/wt/status21/src/platform/dos/progress.cpp" "CMakeFiles/zyp_dos.dir/src/platform/dos/progress.cpp.o" "gcc" "CMakeFiles/zyp_dos.dir/src/platform/dos/progress.cpp.o.d"
  "/work/wt/status21/src/platform/dos/record.cpp" "CMakeFiles/zyp_dos.dir/src/platform/dos/record.cpp.o" "gcc" "CMakeFiles/zyp_dos.dir/src/platform/dos/record.cpp.o.d"
  "/work/wt/status21/src/platform/dos/signals.cpp" "CMakeFiles/zyp_dos.dir/src/platform/dos/signals.cpp.o" "gcc" "CMakeFiles/zyp_dos.dir/src/platform/dos/signals.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/status21/rel/CMakeFiles/zyp_machine.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
