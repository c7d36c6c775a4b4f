# Compile settings shared by every target of the project's own code.

# Floating-point results must be the same on every machine and in every build:
# levels and paths derived from them are written to files and compared between
# the machines of a session. So the whole tree builds without fast-math and
# without contracting a multiply and an add into one fused operation.
add_compile_options(-fno-fast-math -ffp-contract=off)

# The front end alone gives every warning and error of a source: the test
# command checks the fuzz build's sources with clang this way.
if(ZARN_SYNTAX_ONLY)
  add_compile_options(-fsyntax-only)
endif()

# lld (scripts/setup installs it) links the sanitizer build's many test
# programs in a fraction of the time the default linker takes.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ZARN_HAVE_LLD)
if(ZARN_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# A program names only the shared libraries it calls: a test program that
# plays no movie loads none of the movie libraries' many dependencies, which
# took almost half of its start-up under the sanitizers.
add_link_options(-Wl,--as-needed)

if(ZARN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZARN_FUZZ needs clang, which provides libFuzzer")
  endif()
  # Every library is instrumented for coverage; only the harnesses link the
  # fuzzer's own main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
elseif(ZARN_SANITIZE)
  # GCC leaves float-to-integer conversions out of "undefined"; a NaN or an
  # out-of-range value converted to an integer is undefined all the same.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  # The sanitizer build's programs load at a fixed address: position-
  # independent, the largest test program has two million addresses to
  # relocate, page by page, at every start (nearly a third of its start),
  # and a run starts three thousand test processes.
  add_link_options(-no-pie)
elseif(ZARN_SANITIZE_THREAD)
  # The worker threads of the multiplayer screens and the session's own
  # locks, checked for data races.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Applies the project's warning policy to one of its own targets.
function(zarn_target_defaults target)
  # GCC 12 reports false -Wrestrict overlaps inside std::string at -O2
  # (GCC bug 105329); that one diagnostic stays off.
  set(old_gcc $<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror
    $<${old_gcc}:-Wno-restrict>)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# Declares a static library for one subsystem folder. Sources are added by the
# folder's own CMakeLists.txt (and those of its sub-folders) with target_sources.
function(zarn_add_library name)
  add_library(${name} STATIC)
  zarn_target_defaults(${name})
endfunction()

# Declares one GoogleTest executable and registers its tests with CTest.
# RESOURCE_LOCK names a resource its tests hold while they run, so that CTest
# runs no two tests that hold it at the same time.
function(zarn_add_test name)
  cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zarn_target_defaults(${name})
  # A test's own sources are optimised only as far as debugging allows: in
  # the sanitizer build, optimising the test bodies cost two thirds of their
  # compile time and bought nothing, while the code under test, its
  # libraries and the fixture builders keep the build's optimisation.
  target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Og>)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gtest GTest::gtest_main)
  set(lock)
  if(ARG_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS PROPERTIES ${lock})
  # Every test runs headless and silent. The environment is set on the
  # discovered tests from a script of their own: a list passed through the
  # discovery's PROPERTIES loses every entry after the first.
  set(environment_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${environment_script}
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"ZARN2_VIDEO=headless;ZARN2_AUDIO=off\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_script})
endfunction()

# Adds every direct sub-folder of the current folder that has a
# CMakeLists.txt (module folders add their sources to the parent's target).
function(zarn_add_module_folders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(child STREQUAL "support")
      continue()
    endif()
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
