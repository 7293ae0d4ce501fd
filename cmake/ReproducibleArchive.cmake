# Run by CPack once it has written an archive, before it copies the archive to
# the build tree and writes its checksum. CPack 3.25 records each entry's owner
# as the builder's user and group, and takes the entries in the order the file
# system lists them; so the archive is written again here, from the same staged
# tree, as reproducible-builds.org describes: one tar stream with the entries in
# name order, owned by 0:0 with no names, modes u=rwX,go=rX and the commit's
# time; gzip stores neither name nor time; a zip is converted from that same
# stream, with its local times taken as UTC.

get_filename_component(top "${CPACK_TEMPORARY_DIRECTORY}" NAME)
set(stream ${CPACK_MEOW_TAR} --create --file=- --directory=${CPACK_TOPLEVEL_DIRECTORY}
    --format=ustar --sort=name --owner=0 --group=0 --numeric-owner --mode=u=rwX,go=rX)
if(CPACK_MEOW_SOURCE_DATE_EPOCH)
  list(APPEND stream --mtime=@${CPACK_MEOW_SOURCE_DATE_EPOCH})
endif()
list(APPEND stream ${top})

foreach(archive IN LISTS CPACK_PACKAGE_FILES)
  if(archive MATCHES "\\.tar\\.gz$")
    set(write ${CPACK_MEOW_GZIP} -9 --no-name)
  elseif(archive MATCHES "\\.zip$")
    set(write ${CMAKE_COMMAND} -E env TZ=UTC0 ${CPACK_MEOW_BSDTAR} --create --file=- --format=zip @-)
  else()
    message(FATAL_ERROR "ReproducibleArchive.cmake: no way to write ${archive}")
  endif()
  execute_process(COMMAND ${stream} COMMAND ${write} OUTPUT_FILE ${archive}
                  RESULTS_VARIABLE statuses)
  if(NOT statuses MATCHES "^0;0$")
    message(FATAL_ERROR "writing ${archive} again failed (exit statuses ${statuses})")
  endif()
endforeach()
