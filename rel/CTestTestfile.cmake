# CMake generated Testfile for 
# Source directory: /work/wt/status21
# Build directory: /work/wt/status21/rel
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("tests")
subdirs("bench")
