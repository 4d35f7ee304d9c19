file(REMOVE_RECURSE
  "CMakeFiles/zyp_micro.dir/micro.cpp.o"
  "CMakeFiles/zyp_micro.dir/micro.cpp.o.d"
  "zyp_micro"
  "zyp_micro.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zyp_micro.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
