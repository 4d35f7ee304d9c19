# Empty dependencies file for zyp_audio.
# This may be replaced when dependencies are built.
