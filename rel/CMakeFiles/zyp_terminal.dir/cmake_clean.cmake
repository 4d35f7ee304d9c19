file(REMOVE_RECURSE
  "CMakeFiles/zyp_terminal.dir/src/platform/machine/keyboard.cpp.o"
  "CMakeFiles/zyp_terminal.dir/src/platform/machine/keyboard.cpp.o.d"
  "CMakeFiles/zyp_terminal.dir/src/platform/outputs/terminal/terminal.cpp.o"
  "CMakeFiles/zyp_terminal.dir/src/platform/outputs/terminal/terminal.cpp.o.d"
  "CMakeFiles/zyp_terminal.dir/src/platform/outputs/terminal/terminal_keys.cpp.o"
  "CMakeFiles/zyp_terminal.dir/src/platform/outputs/terminal/terminal_keys.cpp.o.d"
  "CMakeFiles/zyp_terminal.dir/src/platform/outputs/terminal/terminal_pictures.cpp.o"
  "CMakeFiles/zyp_terminal.dir/src/platform/outputs/terminal/terminal_pictures.cpp.o.d"
  "libzyp_terminal.pdb"
  "libzyp_terminal.so"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zyp_terminal.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
