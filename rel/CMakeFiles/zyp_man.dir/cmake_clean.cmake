file(REMOVE_RECURSE
  "CMakeFiles/zyp_man"
  "zyp.1"
  "zyp.1.gz"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/zyp_man.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
