file(REMOVE_RECURSE
  "CMakeFiles/zyp_terminal_micro.dir/__/src/platform/outputs/terminal/terminal_pictures.cpp.o"
  "CMakeFiles/zyp_terminal_micro.dir/__/src/platform/outputs/terminal/terminal_pictures.cpp.o.d"
  "CMakeFiles/zyp_terminal_micro.dir/terminal_micro.cpp.o"
  "CMakeFiles/zyp_terminal_micro.dir/terminal_micro.cpp.o.d"
  "zyp_terminal_micro"
  "zyp_terminal_micro.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zyp_terminal_micro.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
