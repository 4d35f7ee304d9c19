# Empty dependencies file for zyp_video.
# This may be replaced when dependencies are built.
