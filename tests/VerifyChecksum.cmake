# Verifies the .sha256 file beside an archive with CMake alone, as strictly as
# sha256sum -c: the file must be exactly the one line sha256sum writes, the
# archive's SHA-256, two spaces, the archive's name and a line feed.
#
#   meow_verify_checksum(<archive> <out>)   <out> = "" or what is wrong

function(meow_verify_checksum archive out)
  get_filename_component(name "${archive}" NAME)
  set(checksum_file "${archive}.sha256")
  if(NOT EXISTS "${archive}")
    set(${out} "no ${archive}\n" PARENT_SCOPE)
    return()
  elseif(NOT EXISTS "${checksum_file}")
    set(${out} "no ${name}.sha256 beside ${archive}\n" PARENT_SCOPE)
    return()
  endif()
  file(SHA256 "${archive}" sha256)
  file(READ "${checksum_file}" actual HEX)
  string(HEX "${sha256}  ${name}\n" expected)
  string(REGEX REPLACE "0a$" "0d0a" crlf "${expected}")
  if(actual STREQUAL expected)
    set(${out} "" PARENT_SCOPE)
  elseif(actual STREQUAL crlf)
    set(${out} "${name}.sha256 ends its line in CR LF, where sha256sum writes LF alone\n" PARENT_SCOPE)
  else()
    file(READ "${checksum_file}" text)
    set(${out} "${name}.sha256 is not the line \"${sha256}  ${name}\":\n${text}\n" PARENT_SCOPE)
  endif()
endfunction()
