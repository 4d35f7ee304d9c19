file(REMOVE_RECURSE
  "libzyp_run.a"
)
