# Empty dependencies file for zyp_window.
# This may be replaced when dependencies are built.
