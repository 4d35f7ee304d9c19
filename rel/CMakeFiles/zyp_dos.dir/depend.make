# Empty dependencies file for zyp_dos.
# This may be replaced when dependencies are built.
