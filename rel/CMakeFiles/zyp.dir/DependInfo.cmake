
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/status21/src/core/main.cpp" "CMakeFiles/zyp.dir/src/core/main.cpp.o" "gcc" "CMakeFiles/zyp.dir/src/core/main.cpp.o.d"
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
