# Run by CPack once it has written an archive, before it copies the archive to
# the build tree and writes its checksum: writes the archive again from the
# same staged tree, with the entries in name order, owned by 0:0, with modes
# u=rwX,go=rX (no set-ID or sticky bit, whatever the directory it was staged
# in) and the time that CPackProjectConfig.cmake settled. HACKING.md
# ("Reproducible packages") says why each of these is needed.
#
# The tools run without the options a caller's environment can give them
# (TAR_OPTIONS, GZIP, bsdtar's TAR_WRITER_OPTIONS and TAR_READER_OPTIONS). A
# failure removes the archive, so that CPack has nothing to copy and writes no
# checksum: an earlier archive in the build tree stays as it was.

get_filename_component(top "${CPACK_TEMPORARY_DIRECTORY}" NAME)
set(clean_environment ${CMAKE_COMMAND} -E env --unset=TAR_OPTIONS --unset=GZIP
    --unset=TAR_WRITER_OPTIONS --unset=TAR_READER_OPTIONS)
set(stream ${clean_environment} ${CPACK_MEOW_TAR} --create --file=- --directory=${CPACK_TOPLEVEL_DIRECTORY}
    --format=ustar --sort=name --owner=0 --group=0 --numeric-owner --mode=u=rwX,go=rX,a-st
    --mtime=@$ENV{SOURCE_DATE_EPOCH} ${top})

# CPackProjectConfig.cmake has let only TGZ and ZIP through.
foreach(archive IN LISTS CPACK_PACKAGE_FILES)
  if(archive MATCHES "\\.tar\\.gz$")
    set(write ${clean_environment} ${CPACK_MEOW_GZIP} -9 --no-name)
  else()
    # A zip holds local times: taken as UTC, they are the same everywhere.
    set(write ${clean_environment} TZ=UTC0 ${CPACK_MEOW_BSDTAR} --create --file=- --format=zip @-)
  endif()
  execute_process(COMMAND ${stream} COMMAND ${write} OUTPUT_FILE ${archive}.new
                  RESULTS_VARIABLE statuses)
  if(NOT statuses MATCHES "^0;0$")
    file(REMOVE ${CPACK_PACKAGE_FILES} ${archive}.new)
    message(FATAL_ERROR "writing ${archive} again failed (exit statuses ${statuses})")
  endif()
  file(RENAME ${archive}.new ${archive})
endforeach()
