# Run by CPack once the files to package are staged, before the archive is
# written: nothing of the machine or the shell that builds it may reach the
# archive. (Owners are not a concern: CPack writes every entry as root.)

# Every entry carries the commit's time, whatever the caller's environment says.
if(CPACK_MEOW_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_MEOW_SOURCE_DATE_EPOCH}")
endif()

# A zip entry stores its time as local time: make that UTC everywhere.
set(ENV{TZ} UTC0)

# install() sets each file's mode, but the directories it makes take the
# builder's umask.
file(CHMOD_RECURSE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                           WORLD_READ WORLD_EXECUTE)
