file(REMOVE_RECURSE
  "CMakeFiles/cairo_render.dir/cairo_render.c.o"
  "CMakeFiles/cairo_render.dir/cairo_render.c.o.d"
  "cairo_render"
  "cairo_render.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang C)
  include(CMakeFiles/cairo_render.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
