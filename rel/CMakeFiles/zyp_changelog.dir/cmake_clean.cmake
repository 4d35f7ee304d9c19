file(REMOVE_RECURSE
  "CMakeFiles/zyp_changelog"
  "changelog.gz"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/zyp_changelog.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
