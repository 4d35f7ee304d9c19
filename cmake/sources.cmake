# sources.cmake: the sources of each room of the emulated PC, one list for the native build and
# the page's (web/CMakeLists.txt); ZYP_SOURCE_ROOT is the project's top folder.
if(NOT ZYP_SOURCE_ROOT)
  set(ZYP_SOURCE_ROOT ${PROJECT_SOURCE_DIR})
endif()
foreach(room machine dos outputs run)
  file(GLOB ZYP_${room}_SOURCES CONFIGURE_DEPENDS ${ZYP_SOURCE_ROOT}/src/platform/${room}/*.cpp)
endforeach()
# The interpreter, but for the program's main, which each build gives its own way.
file(GLOB ZYP_INTERP_SOURCES CONFIGURE_DEPENDS
  ${ZYP_SOURCE_ROOT}/src/core/*.cpp ${ZYP_SOURCE_ROOT}/src/display/*.cpp ${ZYP_SOURCE_ROOT}/src/shapes/*.cpp
  ${ZYP_SOURCE_ROOT}/src/sound/*.cpp ${ZYP_SOURCE_ROOT}/src/text/*.cpp)
list(FILTER ZYP_INTERP_SOURCES EXCLUDE REGEX ".*/src/core/(main|reference)\\.cpp$")
# The language's reference: plain data that the interpreter's side, the command line and the
# language server all read; a library of its own, below both.
set(ZYP_REFERENCE_SOURCES ${ZYP_SOURCE_ROOT}/src/core/reference.cpp)
