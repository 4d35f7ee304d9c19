# Empty dependencies file for lower_bound.
# This may be replaced when dependencies are built.
