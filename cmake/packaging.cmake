# What `cmake --install` puts where, and the Debian package built by the `package` target:
# the program, its desktop entry, icon and AppStream metainfo, a manual page and bash completion
# both made from the program's --help text.
include(GNUInstallDirs)

set(KESTROVIA_SUMMARY "processor and memory information, benchmark and stability diagnostic")
set(KESTROVIA_DOCS ${CMAKE_BINARY_DIR}/docs)

# Made by running the program just built, so they follow every option it has.
add_custom_command(
  OUTPUT ${KESTROVIA_DOCS}/kestrovia.1.gz
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:kestrovia> -DNAME=kestrovia
          -DVERSION=${PROJECT_VERSION} -DSUMMARY=${KESTROVIA_SUMMARY}
          -DOUTPUT=${KESTROVIA_DOCS}/kestrovia.1 -P ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
  COMMAND gzip -9nf ${KESTROVIA_DOCS}/kestrovia.1
  DEPENDS kestrovia ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
          ${CMAKE_SOURCE_DIR}/cmake/help_lines.cmake
  VERBATIM)
add_custom_command(
  OUTPUT ${KESTROVIA_DOCS}/kestrovia.bash
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:kestrovia> -DNAME=kestrovia
          -DOUTPUT=${KESTROVIA_DOCS}/kestrovia.bash -P ${CMAKE_SOURCE_DIR}/cmake/completion.cmake
  DEPENDS kestrovia ${CMAKE_SOURCE_DIR}/cmake/completion.cmake
          ${CMAKE_SOURCE_DIR}/cmake/help_lines.cmake
  VERBATIM)
add_custom_target(kestrovia_docs ALL DEPENDS ${KESTROVIA_DOCS}/kestrovia.1.gz ${KESTROVIA_DOCS}/kestrovia.bash)

install(TARGETS kestrovia RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/kestrovia.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/kestrovia.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/kestrovia.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME org.kestrovia.kestrovia.metainfo.xml)
install(FILES ${KESTROVIA_DOCS}/kestrovia.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KESTROVIA_DOCS}/kestrovia.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kestrovia)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrovia)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kestrovia Multi Core developers <maintainers@kestrovia.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kestrovia Multi Core: ${KESTROVIA_SUMMARY}")
set(CPACK_PACKAGE_DESCRIPTION
    "A single-window desktop utility that measures and exercises the processor and memory of the
machine it runs on: cache sizes and speed figures, a benchmark of integer, floating-point and
multi-threaded workloads with a total score, and a stability diagnostic of the caches, the
memory and the arithmetic units. It also runs without a display and prints what the window
shows, as text or JSON.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries it links (Qt, libjpeg, the C++ runtime), as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the window names or stands in for them; without them it falls back to the
# desktop's sans serif.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, fonts-dejavu-extra, fonts-liberation2, fonts-comic-neue")
include(CPack)
