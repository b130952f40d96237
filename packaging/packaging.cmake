# packaging/: what turns the built program into an installed one. It holds
# the version stamp (the project's version and the commit it was built from,
# read at every build), the manual page, the install rules, the Debian
# package and the test that installs the program both ways and runs it. It
# uses CMake, the `scengen` target and, for its test, Debian's dpkg-dev and
# groff; the program includes nothing from here but the generated header.

include(GNUInstallDirs)

# Written at every build and replaced only when its text changes, so that a
# new commit recompiles main.cc alone.
set(scengen_version_header ${PROJECT_BINARY_DIR}/generated/scengen_version.h)
add_custom_target(scengen_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
          -DOUTPUT=${scengen_version_header} -P ${PROJECT_SOURCE_DIR}/packaging/version.cmake
  BYPRODUCTS ${scengen_version_header}
  VERBATIM)
add_dependencies(scengen scengen_version)
target_include_directories(scengen PRIVATE ${PROJECT_BINARY_DIR}/generated)

# Windows: the two programs, the README and the manual pages as text, in a
# zip (windows/windows.cmake).
if(WIN32)
  add_dependencies(scengenw scengen_version)
  target_include_directories(scengenw PRIVATE ${PROJECT_BINARY_DIR}/generated)
  include(${PROJECT_SOURCE_DIR}/windows/windows.cmake)
  return()
endif()

install(TARGETS scengen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The helper programs of `watch` and `import` (app/helper.h), found from
# scengen's folder by the same relative path wherever the prefix is.
install(TARGETS scengen-watch scengen-import
        RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/scengen)
file(RELATIVE_PATH scengen_helpers_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/scengen)
target_compile_definitions(scengen_app PRIVATE
                           SCENGEN_HELPERS_FROM_BIN="${scengen_helpers_from_bin}")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/scengen.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The formats of the two texts and of the compiled files, made from the
# record table and the layout tables, and committed.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/scengen-files.5
              ${PROJECT_SOURCE_DIR}/packaging/scengen-linea.5
              ${PROJECT_SOURCE_DIR}/packaging/scengen-treno.5
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)

# cpack -G DEB: the same files under /usr. The dependencies are computed by
# dpkg-shlibdeps from what the program links, never written here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scengen)
set(CPACK_PACKAGE_CONTACT "scengen developers <scengen@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scenario compiler for a train-driving simulator")
set(CPACK_PACKAGE_DESCRIPTION
    "Compiles line and train texts into the track plan, item table and cell array that the simulator loads, and decodes and draws compiled scenarios.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# Installs into a temporary prefix and through the Debian package, runs the
# installed program on the carried scenario and checks the manual page. Not
# in the sanitizer build, whose program links the sanitizer runtimes.
function(scengen_add_install_test)
  if(SCENGEN_SANITIZE)
    return()
  endif()
  add_test(NAME Install.IntoAPrefixAndFromTheDebianPackage
           COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/install_test.sh ${PROJECT_BINARY_DIR}
                   ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION} ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND})
endfunction()
