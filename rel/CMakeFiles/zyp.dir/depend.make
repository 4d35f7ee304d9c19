# Empty dependencies file for zyp.
# This may be replaced when dependencies are built.
