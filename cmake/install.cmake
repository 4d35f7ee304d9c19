# install.cmake: the man page, and where `cmake --install` and the Debian package put the
# program, its modules, the man page, the completions, the examples and the desktop entry.
include(GNUInstallDirs)

# The modules live in a private folder, found from the program's own place, so the whole tree
# can move.
set(ZYP_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/zyp)
file(RELATIVE_PATH ZYP_MODULE_RELATIVE_DIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${ZYP_MODULE_INSTALL_DIR})
target_compile_definitions(zyp_outputs PRIVATE ZYP_MODULE_RELATIVE_DIR="${ZYP_MODULE_RELATIVE_DIR}")
# Every loadable module of the top folder, whenever it is added there: collected at its end.
function(zyp_install_modules)
  get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "MODULE_LIBRARY")
      install(TARGETS ${target} LIBRARY DESTINATION ${ZYP_MODULE_INSTALL_DIR}
              PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL zyp_install_modules)

# The man page, from its scdoc source with the version and the installed paths filled in;
# installed compressed, as Debian wants it.
find_program(ZYP_SCDOC scdoc REQUIRED)
set(ZYP_MODULE_PATH ${CMAKE_INSTALL_PREFIX}/${ZYP_MODULE_INSTALL_DIR})
set(ZYP_EXAMPLES_PATH ${CMAKE_INSTALL_FULL_DOCDIR}/examples)
configure_file(doc/zyp.1.scd ${CMAKE_BINARY_DIR}/generated/zyp.1.scd @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/zyp.1 ${CMAKE_BINARY_DIR}/zyp.1.gz
  COMMAND ${ZYP_SCDOC} < ${CMAKE_BINARY_DIR}/generated/zyp.1.scd > ${CMAKE_BINARY_DIR}/zyp.1
  COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/zyp.1 > ${CMAKE_BINARY_DIR}/zyp.1.gz
  DEPENDS ${CMAKE_BINARY_DIR}/generated/zyp.1.scd
  COMMENT "Making the man page")
add_custom_target(zyp_man ALL DEPENDS ${CMAKE_BINARY_DIR}/zyp.1 ${CMAKE_BINARY_DIR}/zyp.1.gz)

install(TARGETS zyp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/zyp.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES completions/zyp.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME zyp)
install(FILES completions/_zyp DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples FILES_MATCHING PATTERN "*.zyp")
install(FILES data/zyp.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/zyp.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
install(FILES data/zyp-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME zyp.xml)
# The editors' files (docs/editors.md): Vim's and Neovim's syntax and filetype detection where
# each looks, and the TextMate grammar as a VS Code extension folder to link in.
foreach(vim_dir vim/vimfiles nvim/site)
  install(FILES editors/vim/syntax/zyp.vim DESTINATION ${CMAKE_INSTALL_DATADIR}/${vim_dir}/syntax)
  install(FILES editors/vim/ftdetect/zyp.vim DESTINATION ${CMAKE_INSTALL_DATADIR}/${vim_dir}/ftdetect)
endforeach()
install(DIRECTORY editors/vscode/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zyp/vscode)

# The copyright and changelog where Debian has them (scripts/package.sh makes the package). The
# package is native, its version the program's own, so its changelog is changelog.gz.
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/generated/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/generated/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/generated/changelog)
add_custom_target(zyp_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zyp)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interpreter for a DOS-era line-oriented drawing language")
# The synopsis comes first, from the summary.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ZYP reads lines such as .circle 500 320 100 from scripts or standard input
and draws them on the screen of an emulated PC with a CGA, EGA, VGA, MCGA or
Hercules adapter, sounding tones on the PC speaker. The screen is shown in a
window, or written to a PNG file; the speaker goes to the sound device or a
sound file, and every graphics call can be logged.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "ZYP maintainers <maintainers@users.noreply.c-seed-ca06aeaf.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The video module opens libavformat itself, once its encoders are open: no file of the package
# links it, so the dependencies found in them leave it out.
if(TARGET zyp_video AND FFMPEG_libavformat_VERSION)
  string(REGEX MATCH "^[0-9]+" ZYP_AVFORMAT_MAJOR "${FFMPEG_libavformat_VERSION}")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libavformat${ZYP_AVFORMAT_MAJOR}")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
