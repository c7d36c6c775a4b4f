# Game code reaches the operating system and device libraries only through
# platform/. This script lists every source file outside platform/ and fails
# when one includes a system or device header, a detail/ header of another
# folder, or calls a C library function that the platform layer replaces.

set(game_folders core engine world things rules gamemaster conversation ui screens audio effects net installer tools)
set(forbidden_includes
  "SDL" "AL/" "fluidsynth" "libav" "libsw" "gtk/" "gdk/" "glib" "sndfile"
  "sys/" "netinet/" "arpa/" "netdb.h" "unistd.h" "dirent.h" "fcntl.h" "pthread.h" "windows.h" "dlfcn.h")
# Calls of C library functions that have a replacement in the project.
set(forbidden_calls printf fopen rand srand time getenv exit system)

set(failures "")
foreach(folder IN LISTS game_folders)
  if(NOT IS_DIRECTORY "${SOURCE_ROOT}/${folder}")
    continue()
  endif()
  file(GLOB_RECURSE sources "${SOURCE_ROOT}/${folder}/*.h" "${SOURCE_ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative "${SOURCE_ROOT}" "${source}")
    string(REGEX MATCH "^[^/]+" owner "${relative}")
    file(STRINGS "${source}" lines)
    set(line_number 0)
    foreach(line IN LISTS lines)
      math(EXPR line_number "${line_number} + 1")
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        set(header "${CMAKE_MATCH_1}")
        foreach(prefix IN LISTS forbidden_includes)
          string(FIND "${header}" "${prefix}" at)
          if(at EQUAL 0)
            list(APPEND failures "${relative}:${line_number}: includes <${header}>")
          endif()
        endforeach()
        if(header MATCHES "^([^/]+)/(.*/)?detail/" AND NOT CMAKE_MATCH_1 STREQUAL owner)
          list(APPEND failures "${relative}:${line_number}: includes another folder's detail header ${header}")
        endif()
      else()
        string(REGEX REPLACE "//.*$" "" code "${line}")
        string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "\"\"" code "${code}")
        foreach(call IN LISTS forbidden_calls)
          if(code MATCHES "(^|[^A-Za-z0-9_.>])(std::|::)?${call}[ \t]*\\(")
            list(APPEND failures "${relative}:${line_number}: calls ${call}()")
          endif()
        endforeach()
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" report)
  message(FATAL_ERROR "Platform seam broken:\n${report}")
endif()
message(STATUS "Platform seam intact")
