# Helpers that turn a src/ folder into one library target and a tests/ folder into one test program.
#
# A folder's sources are globbed (CONFIGURE_DEPENDS), so adding a file needs no CMake edit.
# Non-GUI folders get no Qt include path at all: a Qt include there does not compile.

# allotrace_library(<folder> [GUI] [DEPS <targets>...])
#   Target allotrace_<folder> from src/<folder>/**/*.cpp; include root is src/.
function(allotrace_library folder)
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" name "${folder}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  # A program's entry point is not part of its folder's library.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(target allotrace_${name})
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    # A folder whose code has not been written yet still has a target to link.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE allotrace_warnings)
  if(ARG_GUI)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  else()
    foreach(dep IN LISTS ARG_DEPS)
      if(dep MATCHES "^Qt6::|QCustomPlot")
        message(FATAL_ERROR "${target} is a non-GUI library and must not link ${dep}")
      endif()
    endforeach()
  endif()
  set_property(GLOBAL APPEND PROPERTY ALLOTRACE_LIBRARIES ${target})
endfunction()

# allotrace_tests(<folder> [GUI] [DEPS <targets>...])
#   One GoogleTest program test_<folder> from tests/<folder>/**/*.cpp, registered with CTest.
#   ALLOTRACE_TEST_DATA names the shared instrument files, ALLOTRACE_TEST_SOURCE this folder.
function(allotrace_tests folder)
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" name "${folder}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${name})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} allotrace_testsupport GTest::gmock GTest::gtest_main allotrace_warnings)
  target_compile_definitions(${target} PRIVATE
    ALLOTRACE_TEST_DATA="${ALLOTRACE_DATA_DIR}"
    ALLOTRACE_TEST_SOURCE="${CMAKE_SOURCE_DIR}/tests/${folder}"
    ALLOTRACE_PROGRAM_DIR="${ALLOTRACE_PROGRAM_DIR}")
  if(ARG_GUI)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
  # Tests read the shipped panels and size standards from the program folder.
  add_dependencies(${target} allotrace_resources)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
