file(REMOVE_RECURSE
  "libzyp_outputs.a"
)
