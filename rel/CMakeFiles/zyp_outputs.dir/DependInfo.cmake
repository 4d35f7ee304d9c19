
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/status21/src/platform/outputs/log_file.cpp" "CMakeFiles/zyp_outputs.dir/src/platform/outputs/log_file.cpp.o" "gcc" "CMakeFiles/zyp_outputs.dir/src/platform/outputs/log_file.cpp.o.d"
  "/work/wt/status21/src/platform/outputs/module.cpp" "CMakeFiles/zyp_outputs.dir/src/platform/outputs/module.cpp.o" "gcc" "CMakeFiles/zyp_outputs.dir/src/platform/outputs/module.cpp.o.d"
  "/work/wt/status21/src/platform/outputs/output_file.cpp" "CMakeFiles/zyp_outputs.dir/src/platform/outputs/output_file.cpp.o" "gcc" "CMakeFiles/zyp_outputs.dir/src/platform/outputs/output_file.cpp.o.d"
  "/work/wt/status21/src/platform/outputs/picture_file.cpp" "CMakeFiles/zyp_outputs.dir/src/platform/outputs/picture_file.cpp.o" "gcc" "CMakeFiles/zyp_outputs.dir/src/platform/outputs/picture_file.cpp.o.d"
  "/work/wt/status21/src/platform/outputs/sound_file_loader.cpp" "CMakeFiles/zyp_outputs.dir/src/platform/outputs/sound_file_loader.cpp.o" "gcc" "CMakeFiles/zyp_outputs.dir/src/platform/outputs/sound_file_loader.cpp.o.d"
  "/work/wt/status21/src/platform/outputs/terminal_loader.cpp" "CMakeFiles/zyp_outputs.dir/src/platform/outputs/terminal_loader.cpp.o" "gcc" "CMakeFiles/zyp_outputs.dir/src/platform/outputs/terminal_loader.cpp.o.d"
  "/work/wt/status21/src/platform/outputs/video_loader.cpp" "CMakeFiles/zyp_outputs.dir/src/platform/outputs/video_loader.cpp.o" "gcc" "CMakeFiles/zyp_outputs.dir/src/platform/outputs/video_loader.cpp.o.d"
  "/work/wt/status21/src/platform/outputs/wav_file.cpp" "CMakeFiles/zyp_outputs.dir/src/platform/outputs/wav_file.cpp.o" "gcc" "CMakeFiles/zyp_outputs.dir/src/platform/outputs/wav_file.cpp.o.d"
  "/work/wt/status21/src/platform/outputs/window_loader.cpp" "CMakeFiles/zyp_outputs.dir/src/platform/outputs/window_loader.cpp.o" "gcc" "CMakeFiles/zyp_outputs.dir/src/platform/outputs/window_loader.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/status21/rel/CMakeFiles/zyp_reference.dir/DependInfo.cmake"
  "/work/wt/status21/rel/CMakeFiles/zyp_dos.dir/DependInfo.cmake"
  "/work/wt/status21/rel/CMakeFiles/zyp_machine.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
