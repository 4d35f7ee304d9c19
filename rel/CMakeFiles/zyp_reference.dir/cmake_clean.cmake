file(REMOVE_RECURSE
  "CMakeFiles/zyp_reference.dir/src/core/reference.cpp.o"
  "CMakeFiles/zyp_reference.dir/src/core/reference.cpp.o.d"
  "libzyp_reference.a"
  "libzyp_reference.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zyp_reference.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
