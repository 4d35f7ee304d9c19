# CMake generated Testfile for 
# Source directory: /work/wt/status21/tests
# Build directory: /work/wt/status21/rel/tests
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/status21/rel/tests/zyp_tests[1]_include.cmake")
add_test([=[include_graph]=] "/root/.pyenv/shims/python3" "/work/wt/status21/scripts/include_graph.py" "--circles" "/work/wt/status21/src")
set_tests_properties([=[include_graph]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/wt/status21/tests/CMakeLists.txt;67;add_test;/work/wt/status21/tests/CMakeLists.txt;0;")
add_test([=[lsp_neovim]=] "/usr/bin/nvim" "--headless" "--clean" "-n" "-i" "NONE" "-c" "luafile /work/wt/status21/tests/run/lsp/neovim_client.lua")
set_tests_properties([=[lsp_neovim]=] PROPERTIES  ENVIRONMENT "ZYP_BINARY=/work/wt/status21/rel/zyp;ZYP_SCRIPT=/work/wt/status21/tests/run/lsp/mistakes.zyp;HOME=/work/wt/status21/rel/tests" TIMEOUT "60" _BACKTRACE_TRIPLES "/work/wt/status21/tests/CMakeLists.txt;73;add_test;/work/wt/status21/tests/CMakeLists.txt;0;")
