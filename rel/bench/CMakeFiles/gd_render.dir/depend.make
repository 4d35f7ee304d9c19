# Empty dependencies file for gd_render.
# This may be replaced when dependencies are built.
