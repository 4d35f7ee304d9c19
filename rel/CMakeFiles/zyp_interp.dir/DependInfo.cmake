
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/status21/src/core/convert.cpp" "CMakeFiles/zyp_interp.dir/src/core/convert.cpp.o" "gcc" "CMakeFiles/zyp_interp.dir/src/core/convert.cpp.o.d"
  "/work/wt/status21/src/core/coord_reader.cpp" "CMakeFiles/zyp_interp.dir/src/core/coord_reader.cpp.o" "gcc" "CMakeFiles/zyp_interp.dir/src/core/coord_reader.cpp.o.d"
  "/work/wt/status21/src/core/dispatch.cpp" "CMakeFiles/zyp_interp.dir/src/core/dispatch.cpp.o" "gcc" "CMakeFiles/zyp_interp.dir/src/core/dispatch.cpp.o.d"
  "/work/wt/status21/src/core/main_loop.cpp" "CMakeFiles/zyp_interp.dir/src/core/main_loop.cpp.o" "gcc" "CMakeFiles/zyp_interp.dir/src/core/main_loop.cpp.o.d"
  "/work/wt/status21/src/core/params.cpp" "CMakeFiles/zyp_interp.dir/src/core/params.cpp.o" "gcc" "CMakeFiles/zyp_interp.dir/src/core/params.cpp.o.d"
  "/work/wt/status21/src/core/real_math.cpp" "CMakeFiles/zyp_interp.dir/src/core/real_math.cpp.o" "gcc" "CMakeFiles/zyp_interp.dir/src/core/real_math.cpp.o.d"
  "/work/wt/status21/src/core/resets.cpp" "CMakeFiles/zyp_interp.dir/src/core/resets.cpp.o" "gcc" "CMakeFiles/zyp_interp.dir/src/core/resets.cpp.o.d"
  "/work/wt/status21/src/display/colors.cpp" "CMakeFiles/zyp_interp.dir/src/display/colors.cpp.o" "gcc" "CMakeFiles/zyp_interp.dir/src/display/colors.cpp.o.d"
  "/work/wt/status21/src/display/coords.cpp" "CMakeFiles/zyp_interp.dir/src/display/coords.cpp.o" "gcc" "CMakeFiles/zyp_interp.dir/src/display/coords.cpp.o.d"
  "/work/wt/status21/src/display/display.cpp" "CMakeFiles/zyp_interp.dir/src/display/display.cpp.o" "gcc" "CMakeFiles/zyp_interp.dir/src/display/display.cpp.o.d"
  "/work/wt/status21/src/display/require.cpp" "CMakeFiles/zyp_interp.dir/src/display/require.cpp.o" "gcc" "CMakeFiles/zyp_interp.dir/src/display/require.cpp.o.d"
  "/work/wt/status21/src/shapes/arc3.cpp" "CMakeFiles/zyp_interp.dir/src/shapes/arc3.cpp.o" "gcc" "CMakeFiles/zyp_interp.dir/src/shapes/arc3.cpp.o.d"
  "/work/wt/status21/src/shapes/basic_shapes.cpp" "CMakeFiles/zyp_interp.dir/src/shapes/basic_shapes.cpp.o" "gcc" "CMakeFiles/zyp_interp.dir/src/shapes/basic_shapes.cpp.o.d"
  "/work/wt/status21/src/shapes/point_list.cpp" "CMakeFiles/zyp_interp.dir/src/shapes/point_list.cpp.o" "gcc" "CMakeFiles/zyp_interp.dir/src/shapes/point_list.cpp.o.d"
  "/work/wt/status21/src/shapes/rotated_ellipse.cpp" "CMakeFiles/zyp_interp.dir/src/shapes/rotated_ellipse.cpp.o" "gcc" "CMakeFiles/zyp_interp.dir/src/shapes/rotated_ellipse.cpp.o.d"
  "/work/wt/status21/src/shapes/star.cpp" "CMakeFiles/zyp_interp.dir/src/shapes/star.cpp.o" "gcc" "CMakeFiles/zyp_interp.dir/src/shapes/star.cpp.o.d"
  "/work/wt/status21/src/sound/tones.cpp" "CMakeFiles/zyp_interp.dir/src/sound/tones.cpp.o" "gcc" "CMakeFiles/zyp_interp.dir/src/sound/tones.cpp.o.d"
  "/work/wt/status21/src/text/text.cpp" "CMakeFiles/zyp_interp.dir/src/text/text.cpp.o" "gcc" "CMakeFiles/zyp_interp.dir/src/text/text.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/status21/rel/CMakeFiles/zyp_reference.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
