file(REMOVE_RECURSE
  "libzyp_dos.a"
)
