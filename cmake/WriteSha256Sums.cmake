# Run by CPack after it made the packages: writes SHA256SUMS beside them, one "<hash>  <name>" line each,
# the format `sha256sum -c` checks.
if(NOT CPACK_PACKAGE_FILES)
  message(FATAL_ERROR "CPack made no package to sum")
endif()
set(sums "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  file(SHA256 ${package} hash)
  get_filename_component(name ${package} NAME)
  get_filename_component(folder ${package} DIRECTORY)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${folder}/SHA256SUMS "${sums}")
message(STATUS "sums written to ${folder}/SHA256SUMS")
