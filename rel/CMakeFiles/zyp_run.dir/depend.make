# Empty dependencies file for zyp_run.
# This may be replaced when dependencies are built.
