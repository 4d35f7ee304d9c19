file(REMOVE_RECURSE
  "CMakeFiles/zyp_font_gen.dir/src/platform/machine/cp437.cpp.o"
  "CMakeFiles/zyp_font_gen.dir/src/platform/machine/cp437.cpp.o.d"
  "CMakeFiles/zyp_font_gen.dir/src/platform/machine/font_gen/font_gen.cpp.o"
  "CMakeFiles/zyp_font_gen.dir/src/platform/machine/font_gen/font_gen.cpp.o.d"
  "CMakeFiles/zyp_font_gen.dir/src/platform/machine/glyphs.cpp.o"
  "CMakeFiles/zyp_font_gen.dir/src/platform/machine/glyphs.cpp.o.d"
  "zyp_font_gen"
  "zyp_font_gen.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zyp_font_gen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
