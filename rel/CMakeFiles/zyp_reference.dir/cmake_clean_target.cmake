file(REMOVE_RECURSE
  "libzyp_reference.a"
)
