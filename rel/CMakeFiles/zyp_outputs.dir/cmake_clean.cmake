file(REMOVE_RECURSE
  "CMakeFiles/zyp_outputs.dir/src/platform/outputs/log_file.cpp.o"
  "CMakeFiles/zyp_outputs.dir/src/platform/outputs/log_file.cpp.o.d"
  "CMakeFiles/zyp_outputs.dir/src/platform/outputs/module.cpp.o"
  "CMakeFiles/zyp_outputs.dir/src/platform/outputs/module.cpp.o.d"
  "CMakeFiles/zyp_outputs.dir/src/platform/outputs/output_file.cpp.o"
  "CMakeFiles/zyp_outputs.dir/src/platform/outputs/output_file.cpp.o.d"
  "CMakeFiles/zyp_outputs.dir/src/platform/outputs/picture_file.cpp.o"
  "CMakeFiles/zyp_outputs.dir/src/platform/outputs/picture_file.cpp.o.d"
  "CMakeFiles/zyp_outputs.dir/src/platform/outputs/sound_file_loader.cpp.o"
  "CMakeFiles/zyp_outputs.dir/src/platform/outputs/sound_file_loader.cpp.o.d"
  "CMakeFiles/zyp_outputs.dir/src/platform/outputs/terminal_loader.cpp.o"
  "CMakeFiles/zyp_outputs.dir/src/platform/outputs/terminal_loader.cpp.o.d"
  "CMakeFiles/zyp_outputs.dir/src/platform/outputs/video_loader.cpp.o"
  "CMakeFiles/zyp_outputs.dir/src/platform/outputs/video_loader.cpp.o.d"
  "CMakeFiles/zyp_outputs.dir/src/platform/outputs/wav_file.cpp.o"
  "CMakeFiles/zyp_outputs.dir/src/platform/outputs/wav_file.cpp.o.d"
  "CMakeFiles/zyp_outputs.dir/src/platform/outputs/window_loader.cpp.o"
  "CMakeFiles/zyp_outputs.dir/src/platform/outputs/window_loader.cpp.o.d"
  "libzyp_outputs.a"
  "libzyp_outputs.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zyp_outputs.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
