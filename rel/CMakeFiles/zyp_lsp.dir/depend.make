# Empty dependencies file for zyp_lsp.
# This may be replaced when dependencies are built.
