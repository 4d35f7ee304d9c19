file(REMOVE_RECURSE
  "CMakeFiles/zyp_audio.dir/src/platform/outputs/audio/sound_file.cpp.o"
  "CMakeFiles/zyp_audio.dir/src/platform/outputs/audio/sound_file.cpp.o.d"
  "libzyp_audio.pdb"
  "libzyp_audio.so"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zyp_audio.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
