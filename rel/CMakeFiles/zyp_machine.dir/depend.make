# Empty dependencies file for zyp_machine.
# This may be replaced when dependencies are built.
