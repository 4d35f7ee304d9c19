
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/status21/src/platform/run/lsp_loader.cpp" "CMakeFiles/zyp_run.dir/src/platform/run/lsp_loader.cpp.o" "gcc" "CMakeFiles/zyp_run.dir/src/platform/run/lsp_loader.cpp.o.d"
  "/work/wt/status21/src/platform/run/pc_runner.cpp" "CMakeFiles/zyp_run.dir/src/platform/run/pc_runner.cpp.o" "gcc" "CMakeFiles/zyp_run.dir/src/platform/run/pc_runner.cpp.o.d"
  "/work/wt/status21/src/platform/run/run_outputs.cpp" "CMakeFiles/zyp_run.dir/src/platform/run/run_outputs.cpp.o" "gcc" "CMakeFiles/zyp_run.dir/src/platform/run/run_outputs.cpp.o.d"
  "/work/wt/status21/src/platform/run/settings.cpp" "CMakeFiles/zyp_run.dir/src/platform/run/settings.cpp.o" "gcc" "CMakeFiles/zyp_run.dir/src/platform/run/settings.cpp.o.d"
  "/work/wt/status21/src/platform/run/watch.cpp" "CMakeFiles/zyp_run.dir/src/platform/run/watch.cpp.o" "gcc" "CMakeFiles/zyp_run.dir/src/platform/run/watch.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/status21/rel/CMakeFiles/zyp_reference.dir/DependInfo.cmake"
  "/work/wt/status21/rel/CMakeFiles/zyp_outputs.dir/DependInfo.cmake"
  "/work/wt/status21/rel/CMakeFiles/zyp_dos.dir/DependInfo.cmake"
  "/work/wt/status21/rel/CMakeFiles/zyp_machine.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
