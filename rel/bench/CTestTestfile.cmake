# CMake generated Testfile for 
# Source directory: /work/wt/status21/bench
# Build directory: /work/wt/status21/rel/bench
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
add_test([=[micro_benchmarks_smoke]=] "/work/wt/status21/rel/bench/zyp_micro" "--benchmark_min_time=0.01")
set_tests_properties([=[micro_benchmarks_smoke]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/wt/status21/bench/CMakeLists.txt;32;add_test;/work/wt/status21/bench/CMakeLists.txt;0;")
add_test([=[terminal_micro_benchmarks_smoke]=] "/work/wt/status21/rel/bench/zyp_terminal_micro" "--benchmark_min_time=0.01")
set_tests_properties([=[terminal_micro_benchmarks_smoke]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/wt/status21/bench/CMakeLists.txt;34;add_test;/work/wt/status21/bench/CMakeLists.txt;0;")
