# Empty custom commands generated dependencies file for zyp_man.
# This may be replaced when dependencies are built.
