# Empty dependencies file for zyp_outputs.
# This may be replaced when dependencies are built.
