# Writes the .sha256 file of an archive: exactly the line sha256sum writes,
# the archive's SHA-256, two spaces, its name and one line feed, on every
# host. (file(WRITE), like CPack's own checksum, ends the line with CR LF on
# Windows; file(CONFIGURE) is told the line ending.)
#
#   meow_write_checksum(<archive> <checksum file>)
#   cmake -DARCHIVE=<archive> -P WriteChecksum.cmake   writes <archive>.sha256
include_guard(GLOBAL)
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

function(meow_write_checksum archive checksum_file)
  file(SHA256 "${archive}" sha256)
  get_filename_component(name "${archive}" NAME)
  set(line "${sha256}  ${name}")
  file(CONFIGURE OUTPUT "${checksum_file}" CONTENT "@line@\n" @ONLY NEWLINE_STYLE UNIX)
endfunction()

cmake_policy(POP)

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED ARCHIVE)
    message(FATAL_ERROR "WriteChecksum.cmake: ARCHIVE is not set")
  endif()
  meow_write_checksum("${ARCHIVE}" "${ARCHIVE}.sha256")
endif()
