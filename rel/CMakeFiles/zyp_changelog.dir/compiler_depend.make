# Empty custom commands generated dependencies file for zyp_changelog.
# This may be replaced when dependencies are built.
