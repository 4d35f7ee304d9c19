# Empty dependencies file for zyp_tests.
# This may be replaced when dependencies are built.
