# Reads what a user's system sees in a program file, with CMake alone, so the
# package checks need no binutils, dumpbin or readelf and run on any host:
#
#   meow_read_program(<file> <prefix>)
#   cmake -DPROGRAM=<file> -P ProgramImage.cmake   prints each field as NAME=value
#
# sets, for a 64-bit ELF or PE (PE32+) file:
#   <prefix>_FORMAT       ELF or PE
#   <prefix>_MACHINE      e_machine, or the COFF Machine field, as 4 hex digits
#   <prefix>_PLATFORM     the platform that meow's packages name for that format
#                         and machine (linux-x86_64, linux-s390x,
#                         windows-x86_64), else "<format> machine <machine>"
#   <prefix>_SYMBOLS      TRUE if a symbol table is left (not stripped)
#   <prefix>_INTERPRETER  ELF: TRUE if it names a program interpreter, which
#                         loads shared libraries: without one, none is loaded
#   <prefix>_IMPORTS      PE: the DLLs its import table names, in its order
#   <prefix>_TIME         PE: the header's TimeDateStamp
# and stops with an error for anything else. All is read from the file's own
# headers, so every host reads the same (file(GET_RUNTIME_DEPENDENCIES) needs
# ldconfig, objdump or dumpbin).
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

# <out> = the unsigned integer of <size> bytes at <offset> of <hex>, a string
# of hex digits read from the file; <order> is LITTLE or BIG.
function(_meow_uint hex offset size order out)
  math(EXPR start "${offset} * 2")
  math(EXPR length "${size} * 2")
  string(SUBSTRING "${hex}" ${start} ${length} digits)
  if(order STREQUAL "LITTLE")
    string(REGEX MATCHALL ".." bytes "${digits}")
    list(REVERSE bytes)
    list(JOIN bytes "" digits)
  endif()
  math(EXPR value "0x${digits}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

function(_meow_read file offset size out)
  file(READ "${file}" hex OFFSET ${offset} LIMIT ${size} HEX)
  string(LENGTH "${hex}" got)
  math(EXPR want "${size} * 2")
  if(NOT got EQUAL want)
    message(FATAL_ERROR "${file}: cut short (${size} bytes wanted at offset ${offset})")
  endif()
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()

# <out> = the 4-byte type field, at <type_at> in each entry, of the <count>
# entries of <size> bytes that start at <offset> of the file.
function(_meow_entry_types file offset size count type_at order out)
  set(types "")
  set(table "")
  if(count GREATER 0)
    math(EXPR length "${size} * ${count}")
    _meow_read("${file}" ${offset} ${length} table)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      math(EXPR at "${i} * ${size} + ${type_at}")
      _meow_uint("${table}" ${at} 4 ${order} type)
      list(APPEND types ${type})
    endforeach()
  endif()
  set(${out} "${types}" PARENT_SCOPE)
endfunction()

# <out> = the NUL-ended string at <offset> of the file (at most 255 bytes).
function(_meow_string_at file offset out)
  file(READ "${file}" hex OFFSET ${offset} LIMIT 256 HEX)
  string(REGEX MATCHALL ".." bytes "${hex}")
  set(text "")
  foreach(byte IN LISTS bytes)
    if(byte STREQUAL "00")
      break()
    endif()
    math(EXPR code "0x${byte}")
    string(ASCII ${code} char)
    string(APPEND text "${char}")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(_meow_read_elf file prefix)
  _meow_read("${file}" 0 64 header)
  string(SUBSTRING "${header}" 8 4 ident)
  if(ident STREQUAL "0201")
    set(order LITTLE)
  elseif(ident STREQUAL "0202")
    set(order BIG)
  else()
    message(FATAL_ERROR "${file}: not a 64-bit ELF file (class and data bytes ${ident})")
  endif()
  _meow_uint("${header}" 32 8 ${order} phoff)
  _meow_uint("${header}" 40 8 ${order} shoff)
  _meow_uint("${header}" 54 2 ${order} phentsize)
  _meow_uint("${header}" 56 2 ${order} phnum)
  _meow_uint("${header}" 58 2 ${order} shentsize)
  _meow_uint("${header}" 60 2 ${order} shnum)

  # Program headers: p_type at 0.
  _meow_entry_types("${file}" ${phoff} ${phentsize} ${phnum} 0 ${order} segments)
  set(interpreter FALSE)
  if(3 IN_LIST segments) # PT_INTERP
    set(interpreter TRUE)
  endif()

  # Section headers: sh_type at 4.
  _meow_entry_types("${file}" ${shoff} ${shentsize} ${shnum} 4 ${order} sections)
  set(symbols FALSE)
  if(2 IN_LIST sections) # SHT_SYMTAB
    set(symbols TRUE)
  endif()

  string(SUBSTRING "${header}" 36 4 machine_hex)
  if(order STREQUAL "LITTLE")
    string(REGEX REPLACE "^(..)(..)$" "\\2\\1" machine_hex "${machine_hex}")
  endif()
  set(${prefix}_FORMAT ELF PARENT_SCOPE)
  set(${prefix}_MACHINE ${machine_hex} PARENT_SCOPE)
  set(${prefix}_SYMBOLS ${symbols} PARENT_SCOPE)
  set(${prefix}_INTERPRETER ${interpreter} PARENT_SCOPE)
endfunction()

# <out> = where in the file the RVA <rva> lies, from the <count> 40-byte
# entries of the section table <table> (hex digits).
function(_meow_rva_to_offset table count rva out)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    math(EXPR at "${i} * 40")
    math(EXPR at_virtual_size "${at} + 8")
    math(EXPR at_address "${at} + 12")
    math(EXPR at_raw "${at} + 20")
    _meow_uint("${table}" ${at_virtual_size} 4 LITTLE virtual_size)
    _meow_uint("${table}" ${at_address} 4 LITTLE address)
    _meow_uint("${table}" ${at_raw} 4 LITTLE raw)
    math(EXPR end "${address} + ${virtual_size}")
    if(rva GREATER_EQUAL address AND rva LESS end)
      math(EXPR offset "${rva} - ${address} + ${raw}")
      set(${out} ${offset} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "RVA ${rva} lies in no section")
endfunction()

function(_meow_read_pe file prefix)
  _meow_read("${file}" 60 4 lfanew)
  _meow_uint("${lfanew}" 0 4 LITTLE pe)
  _meow_read("${file}" ${pe} 24 coff)
  string(SUBSTRING "${coff}" 0 8 signature)
  if(NOT signature STREQUAL "50450000")
    message(FATAL_ERROR "${file}: no PE signature at offset ${pe}")
  endif()
  string(SUBSTRING "${coff}" 8 4 machine_hex)
  string(REGEX REPLACE "^(..)(..)$" "\\2\\1" machine_hex "${machine_hex}")
  _meow_uint("${coff}" 6 2 LITTLE sections)
  _meow_uint("${coff}" 8 4 LITTLE time)
  _meow_uint("${coff}" 12 4 LITTLE symbol_table)
  _meow_uint("${coff}" 16 4 LITTLE symbol_count)
  _meow_uint("${coff}" 20 2 LITTLE optional_size)
  math(EXPR optional "${pe} + 24")
  _meow_read("${file}" ${optional} ${optional_size} optional_header)
  string(SUBSTRING "${optional_header}" 0 4 magic)
  if(NOT magic STREQUAL "0b02")
    message(FATAL_ERROR "${file}: not a PE32+ (64-bit) program")
  endif()
  # Data directory 1, the import table: its RVA at offset 120 of PE32+'s header.
  _meow_uint("${optional_header}" 120 4 LITTLE import_rva)

  # The section holding an RVA tells where in the file it lies.
  math(EXPR table "${optional} + ${optional_size}")
  math(EXPR size "${sections} * 40")
  _meow_read("${file}" ${table} ${size} section_table)

  # 20-byte import descriptors, up to an all-zero one; the name's RVA at 12.
  set(imports "")
  if(import_rva GREATER 0)
    _meow_rva_to_offset("${section_table}" ${sections} ${import_rva} descriptor)
    while(TRUE)
      _meow_read("${file}" ${descriptor} 20 entry)
      if(entry MATCHES "^0+$")
        break()
      endif()
      _meow_uint("${entry}" 12 4 LITTLE name_rva)
      _meow_rva_to_offset("${section_table}" ${sections} ${name_rva} name_offset)
      _meow_string_at("${file}" ${name_offset} name)
      list(APPEND imports "${name}")
      math(EXPR descriptor "${descriptor} + 20")
    endwhile()
  endif()

  if(symbol_table EQUAL 0 AND symbol_count EQUAL 0)
    set(symbols FALSE)
  else()
    set(symbols TRUE)
  endif()
  set(${prefix}_FORMAT PE PARENT_SCOPE)
  set(${prefix}_MACHINE ${machine_hex} PARENT_SCOPE)
  set(${prefix}_SYMBOLS ${symbols} PARENT_SCOPE)
  set(${prefix}_IMPORTS "${imports}" PARENT_SCOPE)
  set(${prefix}_TIME ${time} PARENT_SCOPE)
endfunction()

function(meow_read_program file prefix)
  _meow_read("${file}" 0 4 magic)
  if(magic STREQUAL "7f454c46")
    _meow_read_elf("${file}" result)
  elseif(magic MATCHES "^4d5a")
    _meow_read_pe("${file}" result)
  else()
    message(FATAL_ERROR "${file}: neither an ELF nor a PE program (starts ${magic})")
  endif()
  set(platform_ELF_003e linux-x86_64)
  set(platform_ELF_0016 linux-s390x)
  set(platform_PE_8664 windows-x86_64)
  set(result_PLATFORM "${platform_${result_FORMAT}_${result_MACHINE}}")
  if(result_PLATFORM STREQUAL "")
    set(result_PLATFORM "${result_FORMAT} machine ${result_MACHINE}")
  endif()
  foreach(field FORMAT MACHINE PLATFORM SYMBOLS INTERPRETER IMPORTS TIME)
    if(DEFINED result_${field})
      set(${prefix}_${field} "${result_${field}}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

cmake_policy(POP)

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED PROGRAM)
    message(FATAL_ERROR "ProgramImage.cmake: PROGRAM is not set")
  endif()
  meow_read_program("${PROGRAM}" image)
  foreach(field FORMAT MACHINE PLATFORM SYMBOLS INTERPRETER IMPORTS TIME)
    if(DEFINED image_${field})
      message("${field}=${image_${field}}")
    endif()
  endforeach()
endif()
