# The one place that decides which build is the shipping one: a Release build
# (named in any case, as $<CONFIG:Release> compares) linked statically. Only
# its archive carries the plain name, meow-<version>-<platform>, and only its
# program is promised to be static; any other build's archive is named
# ...-custom. cpack names the archive with it (CPackProjectConfig.cmake), and
# the package checks take what they expect from it.
#
#   meow_package_name(<static> <configuration> <version> <platform> <out>)
#
# sets <out> to the archive's name without its suffix, and <out>_SHIPPING to
# TRUE or FALSE.
function(meow_package_name static configuration version platform out)
  string(TOUPPER "${configuration}" configuration)
  set(name meow-${version}-${platform})
  if(static AND configuration STREQUAL "RELEASE")
    set(${out}_SHIPPING TRUE PARENT_SCOPE)
  else()
    string(APPEND name -custom)
    set(${out}_SHIPPING FALSE PARENT_SCOPE)
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()
