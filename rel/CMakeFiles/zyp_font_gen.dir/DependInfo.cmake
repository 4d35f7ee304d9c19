
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/status21/src/platform/machine/cp437.cpp" "CMakeFiles/zyp_font_gen.dir/src/platform/machine/cp437.cpp.o" "gcc" "CMakeFiles/zyp_font_gen.dir/src/platform/machine/cp437.cpp.o.d"
  "/work/wt/status21/src/platform/machine/font_gen/font_gen.cpp" "CMakeFiles/zyp_font_gen.dir/src/platform/machine/font_gen/font_gen.cpp.o" "gcc" "CMakeFiles/zyp_font_gen.dir/src/platform/machine/font_gen/font_gen.cpp.o.d"
  "/work/wt/status21/src/platform/machine/glyphs.cpp" "CMakeFiles/zyp_font_gen.dir/src/platform/machine/glyphs.cpp.o" "gcc" "CMakeFiles/zyp_font_gen.dir/src/platform/machine/glyphs.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
