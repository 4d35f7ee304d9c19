file(REMOVE_RECURSE
  "CMakeFiles/zyp_machine.dir/generated/font_table.cpp.o"
  "CMakeFiles/zyp_machine.dir/generated/font_table.cpp.o.d"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/adapters.cpp.o"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/adapters.cpp.o.d"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/call_log.cpp.o"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/call_log.cpp.o.d"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/cp437.cpp.o"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/cp437.cpp.o.d"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/framebuffer.cpp.o"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/framebuffer.cpp.o.d"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/glyphs.cpp.o"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/glyphs.cpp.o.d"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/graphics.cpp.o"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/graphics.cpp.o.d"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/keyboard.cpp.o"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/keyboard.cpp.o.d"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/machine.cpp.o"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/machine.cpp.o.d"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/monitor_view.cpp.o"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/monitor_view.cpp.o.d"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/ports.cpp.o"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/ports.cpp.o.d"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/raster.cpp.o"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/raster.cpp.o.d"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/speaker.cpp.o"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/speaker.cpp.o.d"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/text_cells.cpp.o"
  "CMakeFiles/zyp_machine.dir/src/platform/machine/text_cells.cpp.o.d"
  "generated/font_table.cpp"
  "libzyp_machine.a"
  "libzyp_machine.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zyp_machine.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
