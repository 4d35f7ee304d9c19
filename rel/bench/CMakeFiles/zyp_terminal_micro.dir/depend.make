# Empty dependencies file for zyp_terminal_micro.
# This may be replaced when dependencies are built.
