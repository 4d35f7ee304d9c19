file(REMOVE_RECURSE
  "CMakeFiles/zyp_run.dir/src/platform/run/lsp_loader.cpp.o"
  "CMakeFiles/zyp_run.dir/src/platform/run/lsp_loader.cpp.o.d"
  "CMakeFiles/zyp_run.dir/src/platform/run/pc_runner.cpp.o"
  "CMakeFiles/zyp_run.dir/src/platform/run/pc_runner.cpp.o.d"
  "CMakeFiles/zyp_run.dir/src/platform/run/run_outputs.cpp.o"
  "CMakeFiles/zyp_run.dir/src/platform/run/run_outputs.cpp.o.d"
  "CMakeFiles/zyp_run.dir/src/platform/run/settings.cpp.o"
  "CMakeFiles/zyp_run.dir/src/platform/run/settings.cpp.o.d"
  "CMakeFiles/zyp_run.dir/src/platform/run/watch.cpp.o"
  "CMakeFiles/zyp_run.dir/src/platform/run/watch.cpp.o.d"
  "libzyp_run.a"
  "libzyp_run.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zyp_run.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
