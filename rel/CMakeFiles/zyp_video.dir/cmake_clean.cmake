file(REMOVE_RECURSE
  "CMakeFiles/zyp_video.dir/src/platform/outputs/video/video_file.cpp.o"
  "CMakeFiles/zyp_video.dir/src/platform/outputs/video/video_file.cpp.o.d"
  "libzyp_video.pdb"
  "libzyp_video.so"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zyp_video.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
