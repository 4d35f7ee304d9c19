file(REMOVE_RECURSE
  "libzyp_machine.a"
)
