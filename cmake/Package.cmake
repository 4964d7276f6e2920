# The release package: `cmake --build <dir> --target package` writes Vantrel-<version>-win32.zip (or
# -win64.zip) and a SHA256SUMS that `sha256sum -c` reads, both in the build folder.
#
# The zip holds the program, the README and the licence at its top level, so that Explorer, which opens
# a zip as a folder and extracts it into one named after the zip, shows Vantrel.exe right away.

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(vantrel_platform win64)
else()
  set(vantrel_platform win32)
endif()

# The program ships stripped of its symbol table and of the debug sections that come with the static
# runtime: the loader never reads them, and they more than double the download. strip stamps the
# current time into the header unless SOURCE_DATE_EPOCH says otherwise; 0 keeps the link's own stamp,
# so the shipped exe is as reproducible as the built one.
set(vantrel_stripped ${CMAKE_BINARY_DIR}/stripped/Vantrel.exe)
add_custom_command(
  OUTPUT ${vantrel_stripped}
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_STRIP} -o ${vantrel_stripped} $<TARGET_FILE:Vantrel>
  DEPENDS Vantrel
  COMMENT "Stripping Vantrel.exe for the package"
  VERBATIM
)
add_custom_target(vantrel_stripped ALL DEPENDS ${vantrel_stripped})

install(PROGRAMS ${vantrel_stripped} DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(vantrel_package ${PROJECT_NAME}-${PROJECT_VERSION}-${vantrel_platform})
set(CPACK_PACKAGE_FILE_NAME ${vantrel_package})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/WriteSha256Sums.cmake)
include(CPack)
