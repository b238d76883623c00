# SPDX-License-Identifier: GPL-3.0-or-later
# Shared build settings of every Quilm target.

function(quilm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# quilm_library(NAME QT <Qt components...> DEPENDS <targets...>)
# One static library per source folder: every .cpp of the folder except main.cpp.
# The include root is src/, so headers are named "link/can_message.h".
function(quilm_library name)
  cmake_parse_arguments(arg "" "" "QT;DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  quilm_warnings(${name})
  if(arg_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    foreach(component IN LISTS arg_QT)
      target_link_libraries(${name} PUBLIC Qt6::${component})
    endforeach()
  endif()
  # A folder whose library does not exist yet (no sources) is left out.
  foreach(dep IN LISTS arg_DEPENDS)
    if(TARGET ${dep})
      target_link_libraries(${name} PUBLIC ${dep})
    elseif(NOT dep MATCHES "^quilm_")
      message(FATAL_ERROR "${name}: unknown dependency ${dep}")
    endif()
  endforeach()
endfunction()

# quilm_test(NAME SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [CZECH])
# CZECH runs the program a second time, as NAME_cs_CZ, with the C library in the Czech locale
# (decimal comma), so that whatever the program reads from files is shown to be read without
# the process locale.
function(quilm_test name)
  cmake_parse_arguments(arg "CZECH" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  quilm_warnings(${name})
  target_link_libraries(${name} PRIVATE ${arg_LIBS})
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
    if(arg_LABELS)
      set_tests_properties(${test_name} PROPERTIES LABELS "${arg_LABELS}")
    endif()
  endforeach()
endfunction()

# Where scripts/pg-test-server keeps the state of the PostgreSQL test server (tests/support).
set(quilm_pg_test_state ${CMAKE_BINARY_DIR}/pg-test-server)

# The test runs against the PostgreSQL test server, which CTest starts before it.
function(quilm_test_uses_postgres name)
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED postgres_server)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
               "QUILM_TEST_PG_SERVER_FILE=${quilm_pg_test_state}/server.env")
endfunction()
