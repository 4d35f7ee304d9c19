file(REMOVE_RECURSE
  "CMakeFiles/lower_bound.dir/lower_bound.c.o"
  "CMakeFiles/lower_bound.dir/lower_bound.c.o.d"
  "lower_bound"
  "lower_bound.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang C)
  include(CMakeFiles/lower_bound.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
