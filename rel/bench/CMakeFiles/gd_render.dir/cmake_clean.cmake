file(REMOVE_RECURSE
  "CMakeFiles/gd_render.dir/gd_render.c.o"
  "CMakeFiles/gd_render.dir/gd_render.c.o.d"
  "gd_render"
  "gd_render.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang C)
  include(CMakeFiles/gd_render.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
