# Run by CPack after it made the packages: writes SHA256SUMS, one "<hash>  <name>" line each, the format
# `sha256sum -c` checks. The packages are still in CPack's staging folder here; the sums go where CPack
# copies them next.
if(NOT CPACK_PACKAGE_FILES)
  message(FATAL_ERROR "CPack made no package to sum")
endif()
if(CPACK_OUTPUT_FILE_PREFIX)
  set(folder ${CPACK_OUTPUT_FILE_PREFIX})
else()
  set(folder ${CPACK_PACKAGE_DIRECTORY})
endif()
set(sums "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  file(SHA256 ${package} hash)
  get_filename_component(name ${package} NAME)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${folder}/SHA256SUMS "${sums}")
message(STATUS "Sums written to ${folder}/SHA256SUMS")
