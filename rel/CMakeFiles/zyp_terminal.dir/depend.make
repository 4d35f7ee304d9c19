# Empty dependencies file for zyp_terminal.
# This may be replaced when dependencies are built.
