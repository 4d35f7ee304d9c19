file(REMOVE_RECURSE
  "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/checks.cpp.o"
  "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/checks.cpp.o.d"
  "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/diagnostics.cpp.o"
  "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/diagnostics.cpp.o.d"
  "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/documents.cpp.o"
  "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/documents.cpp.o.d"
  "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/language.cpp.o"
  "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/language.cpp.o.d"
  "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/server.cpp.o"
  "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/server.cpp.o.d"
  "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/transport.cpp.o"
  "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/transport.cpp.o.d"
  "libzyp_lsp.pdb"
  "libzyp_lsp.so"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zyp_lsp.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
