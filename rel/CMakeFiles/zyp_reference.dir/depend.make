# Empty dependencies file for zyp_reference.
# This may be replaced when dependencies are built.
