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
          -DSECTIONS=${CMAKE_SOURCE_DIR}/packaging/manpage-sections.roff
          -DCHANGELOG=${CMAKE_SOURCE_DIR}/packaging/changelog.Debian
          -DOUTPUT=${KESTROVIA_DOCS}/kestrovia.1 -P ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
  COMMAND gzip -9nf ${KESTROVIA_DOCS}/kestrovia.1
  DEPENDS kestrovia ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
          ${CMAKE_SOURCE_DIR}/packaging/manpage-sections.roff ${CMAKE_SOURCE_DIR}/packaging/changelog.Debian
          ${CMAKE_SOURCE_DIR}/cmake/help_lines.cmake
  VERBATIM)
add_custom_command(
  OUTPUT ${KESTROVIA_DOCS}/kestrovia.bash
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:kestrovia> -DNAME=kestrovia
          -DOUTPUT=${KESTROVIA_DOCS}/kestrovia.bash -P ${CMAKE_SOURCE_DIR}/cmake/completion.cmake
  DEPENDS kestrovia ${CMAKE_SOURCE_DIR}/cmake/completion.cmake
          ${CMAKE_SOURCE_DIR}/cmake/help_lines.cmake
  VERBATIM)
# Debian's changelog, compressed reproducibly (no name, no time stamp in the gzip header).
add_custom_command(
  OUTPUT ${KESTROVIA_DOCS}/changelog.Debian.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog.Debian ${KESTROVIA_DOCS}/changelog.Debian
  COMMAND gzip -9nf ${KESTROVIA_DOCS}/changelog.Debian
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog.Debian
  VERBATIM)
add_custom_target(kestrovia_docs ALL DEPENDS ${KESTROVIA_DOCS}/kestrovia.1.gz ${KESTROVIA_DOCS}/kestrovia.bash
                                             ${KESTROVIA_DOCS}/changelog.Debian.gz)

install(TARGETS kestrovia RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/kestrovia.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/kestrovia.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/kestrovia.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME org.kestrovia.kestrovia.metainfo.xml)
install(FILES ${KESTROVIA_DOCS}/kestrovia.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${KESTROVIA_DOCS}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrovia)
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME kestrovia)
# The weekly stress run and benchmark for node_exporter's textfile collector: shipped, never
# enabled or started by the package (no maintainer scripts).
install(FILES packaging/kestrovia-metrics.service packaging/kestrovia-metrics.timer
        DESTINATION /lib/systemd/system)
# The JSON Schema of every document --json prints.
install(FILES ${KESTROVIA_SCHEMA} DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrovia)
# Rules for a fleet: recording the median score per processor model, alerts on slow machines,
# errors and runs that stopped.
install(FILES packaging/kestrovia.rules.yml DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrovia/prometheus)
install(FILES ${KESTROVIA_DOCS}/kestrovia.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kestrovia)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrovia)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# A Debian revision: the packaging has a changelog of its own (changelog.Debian.gz).
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_CONTACT "Kestrovia Multi Core developers <maintainers@kestrovia.example>")
# The synopsis must not start with the package's name; description lines stay under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${KESTROVIA_SUMMARY}")
set(CPACK_PACKAGE_DESCRIPTION
    "A single-window desktop utility that measures and exercises the processor
and memory of the machine it runs on: cache sizes and speed figures, a
benchmark of integer, floating-point and multi-threaded workloads with a total
score, and a stability diagnostic of the caches, the memory and the arithmetic
units. It also runs without a display and prints what the window shows, as
text or JSON.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries it links (Qt, libjpeg, the C++ runtime), as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the window's fixed layout is measured in: without them a fallback face with wider
# letters cuts its labels, so they are dependencies, not recommendations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-dejavu-extra, fonts-liberation2, fonts-comic-neue")
include(CPack)
