# Empty dependencies file for zyp_micro.
# This may be replaced when dependencies are built.
