# SPDX-License-Identifier: GPL-3.0-or-later
# Shared build settings of every Quilm target.

function(quilm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${QUILM_WERROR}>:-Werror>)
endfunction()

# Links target with every name of ARGN after the scope (PUBLIC or PRIVATE). Every name must be a
# target that exists already: a misspelled or not yet added one stops the configuration instead
# of becoming a plain "-lname" or vanishing. Folders are added in dependency order for this.
function(quilm_link target scope)
  foreach(dep IN LISTS ARGN)
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${target}: unknown dependency ${dep} (not a target, or its folder is "
                          "added after ${target}'s)")
    endif()
    target_link_libraries(${target} ${scope} ${dep})
  endforeach()
endfunction()

# Gives target an include root of its own in the build tree holding only a link to folder, so
# that "folder/header.h" is found through it and no header beside folder is. The root is PUBLIC:
# the target's dependants see it, the libraries it depends on do not.
function(quilm_include_root target folder)
  get_filename_component(leaf ${folder} NAME)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  set(link ${root}/${leaf})
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} linked)
  endif()
  if(NOT linked STREQUAL folder)
    file(MAKE_DIRECTORY ${root})
    file(REMOVE ${link})
    file(CREATE_LINK ${folder} ${link} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# Adds the given subfolders in this order (the order of their dependencies). A subfolder with a
# CMakeLists.txt that is not named stops the configuration, so that no area is left out unseen.
function(quilm_add_areas)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(entry IN LISTS entries)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${entry}/CMakeLists.txt AND NOT entry IN_LIST ARGN)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${entry} is not in the list of areas")
    endif()
  endforeach()
  foreach(area IN LISTS ARGN)
    add_subdirectory(${area})
  endforeach()
endfunction()

# quilm_library(NAME QT <Qt components...> DEPENDS <targets...>)
# One static library per source folder: every .cpp of the folder except main.cpp. Headers are
# named "folder/header.h"; the library exposes its own folder and, through DEPENDS, those of the
# libraries it depends on, so an include against the arrows does not compile.
function(quilm_library name)
  cmake_parse_arguments(arg "" "" "QT;DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    message(FATAL_ERROR "${name}: ${CMAKE_CURRENT_SOURCE_DIR} has no sources")
  endif()
  add_library(${name} STATIC ${sources})
  quilm_include_root(${name} ${CMAKE_CURRENT_SOURCE_DIR})
  quilm_warnings(${name})
  if(arg_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    foreach(component IN LISTS arg_QT)
      quilm_link(${name} PUBLIC Qt6::${component})
    endforeach()
  endif()
  quilm_link(${name} PUBLIC ${arg_DEPENDS})
endfunction()

# quilm_test_library(NAME SOURCES <files...> LIBS <targets...>)
# A fixture that tests (and benchmarks) of several areas share, with its folder as include root.
function(quilm_test_library name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${arg_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  quilm_warnings(${name})
  quilm_link(${name} PUBLIC ${arg_LIBS})
endfunction()

# The sanitizers' settings for the tests of a QUILM_SANITIZE build, inherited by the programs
# they start. AddressSanitizer's reports go to files in sanitizer-reports/ of the build
# (scripts/test fails when there is one), so that a finding in a started program (quilm,
# quilm-sim) is not lost with its output; UndefinedBehaviorSanitizer in the same program writes
# to standard error all the same, and scripts/test looks for its reports in CTest's log. Nothing is suppressed: the one library that is unloaded (dlclose) while its globals
# still hold memory, which would then look leaked, the tests keep loaded (libodbcinst, which the
# SQLite ODBC driver loads and unloads for each connection: sqlite_odbc_driver in
# tests/support/test_database.h).
set(quilm_sanitizer_reports ${CMAKE_BINARY_DIR}/sanitizer-reports)
if(QUILM_SANITIZE)
  file(MAKE_DIRECTORY ${quilm_sanitizer_reports})
endif()
set(quilm_sanitizer_environment
  "ASAN_OPTIONS=log_path=${quilm_sanitizer_reports}/asan"
  "UBSAN_OPTIONS=print_stacktrace=1")

# quilm_test(NAME SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [CZECH])
# CZECH runs the program a second time, as NAME_cs_CZ, with the C library in the Czech locale
# (decimal comma), so that whatever the program reads from files is shown to be read without
# the process locale.
function(quilm_test name)
  cmake_parse_arguments(arg "CZECH" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  quilm_warnings(${name})
  quilm_link(${name} PRIVATE ${arg_LIBS})
  set(runs "${name}|C.UTF-8")
  if(arg_CZECH)
    list(APPEND runs "${name}_cs_CZ|cs_CZ.UTF-8")
  endif()
  foreach(run IN LISTS runs)
    string(REPLACE "|" ";" run "${run}")
    list(GET run 0 test_name)
    list(GET run 1 test_locale)
    add_test(NAME ${test_name} COMMAND ${name})
    set_tests_properties(${test_name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=${test_locale}"
      TIMEOUT 600)
    if(QUILM_SANITIZE)
      set_property(TEST ${test_name} APPEND PROPERTY ENVIRONMENT ${quilm_sanitizer_environment})
    endif()
    if(arg_LABELS)
      set_tests_properties(${test_name} PROPERTIES LABELS "${arg_LABELS}")
    endif()
  endforeach()
endfunction()

# quilm_bench(NAME SOURCES <files...> LIBS <targets...>)
function(quilm_bench name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  quilm_warnings(${name})
  quilm_link(${name} PRIVATE ${arg_LIBS})
endfunction()

# Where scripts/pg-test-server keeps the state of the PostgreSQL test server (tests/support).
set(quilm_pg_test_state ${CMAKE_BINARY_DIR}/pg-test-server)

# The test runs against the PostgreSQL test server, which CTest starts before it.
function(quilm_test_uses_postgres name)
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED postgres_server)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
               "QUILM_TEST_PG_SERVER_FILE=${quilm_pg_test_state}/server.env")
endfunction()
