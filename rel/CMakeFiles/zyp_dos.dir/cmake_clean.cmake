file(REMOVE_RECURSE
  "CMakeFiles/zyp_dos.dir/src/platform/dos/console.cpp.o"
  "CMakeFiles/zyp_dos.dir/src/platform/dos/console.cpp.o.d"
  "CMakeFiles/zyp_dos.dir/src/platform/dos/pc_input.cpp.o"
  "CMakeFiles/zyp_dos.dir/src/platform/dos/pc_input.cpp.o.d"
  "CMakeFiles/zyp_dos.dir/src/platform/dos/pc_services.cpp.o"
  "CMakeFiles/zyp_dos.dir/src/platform/dos/pc_services.cpp.o.d"
  "CMakeFiles/zyp_dos.dir/src/platform/dos/progress.cpp.o"
  "CMakeFiles/zyp_dos.dir/src/platform/dos/progress.cpp.o.d"
  "CMakeFiles/zyp_dos.dir/src/platform/dos/record.cpp.o"
  "CMakeFiles/zyp_dos.dir/src/platform/dos/record.cpp.o.d"
  "CMakeFiles/zyp_dos.dir/src/platform/dos/signals.cpp.o"
  "CMakeFiles/zyp_dos.dir/src/platform/dos/signals.cpp.o.d"
  "libzyp_dos.a"
  "libzyp_dos.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zyp_dos.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
