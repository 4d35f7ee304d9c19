# Empty dependencies file for zyp_interp.
# This may be replaced when dependencies are built.
