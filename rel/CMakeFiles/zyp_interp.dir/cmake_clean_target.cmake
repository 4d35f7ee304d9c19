file(REMOVE_RECURSE
  "libzyp_interp.a"
)
