# Empty dependencies file for cairo_render.
# This may be replaced when dependencies are built.
