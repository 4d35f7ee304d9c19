# Empty dependencies file for zyp_font_gen.
# This may be replaced when dependencies are built.
