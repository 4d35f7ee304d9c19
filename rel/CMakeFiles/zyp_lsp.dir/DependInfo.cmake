
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/status21/src/platform/run/lsp/checks.cpp" "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/checks.cpp.o" "gcc" "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/checks.cpp.o.d"
  "/work/wt/status21/src/platform/run/lsp/diagnostics.cpp" "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/diagnostics.cpp.o" "gcc" "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/diagnostics.cpp.o.d"
  "/work/wt/status21/src/platform/run/lsp/documents.cpp" "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/documents.cpp.o" "gcc" "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/documents.cpp.o.d"
  "/work/wt/status21/src/platform/run/lsp/language.cpp" "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/language.cpp.o" "gcc" "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/language.cpp.o.d"
  "/work/wt/status21/src/platform/run/lsp/server.cpp" "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/server.cpp.o" "gcc" "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/server.cpp.o.d"
  "/work/wt/status21/src/platform/run/lsp/transport.cpp" "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/transport.cpp.o" "gcc" "CMakeFiles/zyp_lsp.dir/src/platform/run/lsp/transport.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
