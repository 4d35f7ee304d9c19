file(REMOVE_RECURSE
  "CMakeFiles/zyp.dir/src/core/main.cpp.o"
  "CMakeFiles/zyp.dir/src/core/main.cpp.o.d"
  "zyp"
  "zyp.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zyp.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
