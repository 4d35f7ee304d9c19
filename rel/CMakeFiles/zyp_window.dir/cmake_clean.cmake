file(REMOVE_RECURSE
  "CMakeFiles/zyp_window.dir/src/platform/machine/keyboard.cpp.o"
  "CMakeFiles/zyp_window.dir/src/platform/machine/keyboard.cpp.o.d"
  "CMakeFiles/zyp_window.dir/src/platform/outputs/window/sound_device.cpp.o"
  "CMakeFiles/zyp_window.dir/src/platform/outputs/window/sound_device.cpp.o.d"
  "CMakeFiles/zyp_window.dir/src/platform/outputs/window/window.cpp.o"
  "CMakeFiles/zyp_window.dir/src/platform/outputs/window/window.cpp.o.d"
  "CMakeFiles/zyp_window.dir/src/platform/outputs/window/x_errors.cpp.o"
  "CMakeFiles/zyp_window.dir/src/platform/outputs/window/x_errors.cpp.o.d"
  "libzyp_window.pdb"
  "libzyp_window.so"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zyp_window.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
