# Two seams are checked over every source file of the project's own folders.
#
# The platform seam: game code reaches the operating system and device
# libraries only through platform/. A file outside platform/ fails when it
# includes a system or device header, a detail/ header of another folder, or
# calls a C library function that the platform layer replaces.
#
# The floors: a file includes only its own floor and the floors below it.
#   platform/  includes platform/ only
#   core/      the foundation: core/, platform/
#   engine/    engine/, core/, platform/ (and the few files listed below)
#   gameplay   world/ things/ rules/ gamemaster/ dialogue/ conversation/ ui/
#              screens/ audio/ effects/ net/: each other, engine/, core/,
#              platform/
#   game/      the application on top: everything of the game
#   installer/ its own program: installer/, platform/; nothing of the game
#   tools/     the content builder: every folder but game/ (it writes the
#              files the game reads and may call the game code's builders,
#              but never runs the application)
# tests/, bench/ and fuzz/ stand outside the floors: they reach every folder,
# the application included, to exercise it.

cmake_minimum_required(VERSION 3.25)

set(platform_folders platform)
set(game_folders core engine world things rules gamemaster dialogue conversation ui screens audio effects net game installer tools)
set(gameplay_folders world things rules gamemaster dialogue conversation ui screens audio effects net)
set(project_folders platform ${game_folders} tests bench fuzz)

set(floor_platform platform)
set(floor_core platform core)
set(floor_engine platform core engine)
set(floor_gameplay platform core engine ${gameplay_folders})
set(floor_game platform core engine ${gameplay_folders} game)
set(floor_installer platform installer)
set(floor_tools platform core engine ${gameplay_folders} installer tools)

# Engine files that reach up into the gameplay folders by design, as
# "file|folders it may include|reason". Keep this list short.
set(floor_exceptions
  "engine/display/CD3DRenderer.cpp|world things effects|the frame walks the world, its things, path nodes, markers and particles"
  "engine/scene/CMesh.cpp|world things|a mesh draws for the thing that owns it and keeps its bounding box"
  "engine/scene/CCamera.cpp|world|the camera keeps a bounding box that limits where it goes")

set(forbidden_includes
  "SDL" "AL/" "fluidsynth" "libav" "libsw" "gtk/" "gdk/" "glib" "sndfile"
  "sys/" "netinet/" "arpa/" "netdb.h" "unistd.h" "dirent.h" "fcntl.h" "pthread.h" "windows.h" "dlfcn.h")
# Calls of C library functions that have a replacement in the project.
set(forbidden_calls printf fopen rand srand time getenv exit system)

# The floor a top-level folder stands on.
function(floor_of folder out)
  if(folder IN_LIST gameplay_folders)
    set(${out} "${floor_gameplay}" PARENT_SCOPE)
  else()
    set(${out} "${floor_${folder}}" PARENT_SCOPE)
  endif()
endfunction()

set(failures "")
foreach(exception IN LISTS floor_exceptions)
  string(REGEX MATCH "^[^|]+" exception_file "${exception}")
  if(NOT EXISTS "${SOURCE_ROOT}/${exception_file}")
    list(APPEND failures "${exception_file}: listed as a floor exception but does not exist")
  endif()
endforeach()
foreach(folder IN LISTS platform_folders game_folders)
  if(NOT IS_DIRECTORY "${SOURCE_ROOT}/${folder}")
    continue()
  endif()
  set(outside_platform TRUE)
  if(folder IN_LIST platform_folders)
    set(outside_platform FALSE)
  endif()
  file(GLOB_RECURSE sources "${SOURCE_ROOT}/${folder}/*.h" "${SOURCE_ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative "${SOURCE_ROOT}" "${source}")
    string(REGEX MATCH "^[^/]+" owner "${relative}")
    floor_of(${owner} allowed)
    foreach(exception IN LISTS floor_exceptions)
      string(REPLACE "|" ";" fields "${exception}")
      list(GET fields 0 exception_file)
      list(GET fields 1 exception_folders)
      if(exception_file STREQUAL relative)
        string(REPLACE " " ";" exception_folders "${exception_folders}")
        list(APPEND allowed ${exception_folders})
      endif()
    endforeach()
    file(STRINGS "${source}" lines)
    set(line_number 0)
    foreach(line IN LISTS lines)
      math(EXPR line_number "${line_number} + 1")
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        set(header "${CMAKE_MATCH_1}")
        if(header MATCHES "^([^/]+)/" AND CMAKE_MATCH_1 IN_LIST project_folders
           AND NOT CMAKE_MATCH_1 IN_LIST allowed)
          list(APPEND failures "${relative}:${line_number}: includes ${header}, above the floor of ${owner}/")
        endif()
        if(NOT outside_platform)
          continue()
        endif()
        foreach(prefix IN LISTS forbidden_includes)
          string(FIND "${header}" "${prefix}" at)
          if(at EQUAL 0)
            list(APPEND failures "${relative}:${line_number}: includes <${header}>")
          endif()
        endforeach()
        if(header MATCHES "^([^/]+)/(.*/)?detail/" AND NOT CMAKE_MATCH_1 STREQUAL owner)
          list(APPEND failures "${relative}:${line_number}: includes another folder's detail header ${header}")
        endif()
      elseif(outside_platform)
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
  message(FATAL_ERROR "Seam broken:\n${report}")
endif()
message(STATUS "Platform seam and floors intact")
