# Runs the seam check over a scratch tree that holds one file with one
# include, and fails unless the check answers as expected:
#   SCRATCH  the folder to build the tree in (emptied first)
#   FILE     the file, relative to the tree ("world/Scratch.cpp")
#   INCLUDE  what it includes ("screens/ingame/CLoadingInterface.h")
#   EXPECT   "broken" (the check must fail and name the include) or "intact"
#   KIND     "level" (the include climbs a level of the gameplay floor) or
#            "floor" (it climbs a floor)
# The tree also holds empty stand-ins of the excepted files, which the check
# requires to exist.

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/SeamRules.cmake)

file(REMOVE_RECURSE "${SCRATCH}")
foreach(exception IN LISTS floor_exceptions level_exceptions)
  string(REGEX MATCH "^[^|]+" exception_file "${exception}")
  file(WRITE "${SCRATCH}/${exception_file}" "")
endforeach()
file(WRITE "${SCRATCH}/${FILE}" "#include \"${INCLUDE}\"\n")

execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${SCRATCH} -P ${CMAKE_CURRENT_LIST_DIR}/CheckSeam.cmake
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

if(KIND STREQUAL "floor")
  string(REGEX MATCH "^[^/]+" owner "${FILE}")
  set(report "${FILE}:1: includes ${INCLUDE}, above the floor of ${owner}/")
else()
  string(REGEX MATCH "^(net/[^/]+|[^/]+)" owner "${FILE}")
  set(report "${FILE}:1: includes ${INCLUDE}, above the level of ${owner}/")
endif()
if(EXPECT STREQUAL "broken")
  # CMake wraps the lines of a message: compare the words only.
  string(REGEX REPLACE "[ \t\r\n]+" " " words "${output}")
  string(FIND "${words}" "${report}" at)
  if(result EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "The check let ${FILE} include ${INCLUDE}:\n${output}")
  endif()
elseif(NOT result EQUAL 0)
  message(FATAL_ERROR "The check refused ${FILE} including ${INCLUDE}:\n${output}")
endif()
