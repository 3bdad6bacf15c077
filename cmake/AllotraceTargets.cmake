# Helpers that turn a src/ folder into one library target and a tests/ folder into one test program.
#
# A folder's sources are globbed (CONFIGURE_DEPENDS), so adding a file needs no CMake edit.
# Non-GUI folders get no Qt include path at all: a Qt include there does not compile.

# allotrace_library(<folder> [GUI] [DEPS <targets>...] [HEADLESS_DEPS <targets>...] [EXCLUDE <subfolders>...])
#   Target allotrace_<folder> from src/<folder>/**/*.cpp; include root is src/. Subfolders named
#   in EXCLUDE belong to targets of their own (generated-code glue, for example).
#   A GUI folder's headless/ subfolder (plain C++: rules, layout maths, builders, validation) is
#   a separate non-GUI target allotrace_<folder>_headless that the GUI target links, so a Qt
#   include there does not compile either.
function(allotrace_library folder)
  cmake_parse_arguments(ARG "GUI" "" "DEPS;HEADLESS_DEPS;EXCLUDE" ${ARGN})
  string(REPLACE "/" "_" name "${folder}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/src/${folder}/${sub}/")
  endforeach()
  # A program's entry point is not part of its folder's library.
  list(FILTER sources EXCLUDE REGEX "/(main|test_main)\\.cpp$")
  set(target allotrace_${name})
  set(deps ${ARG_DEPS})
  if(ARG_GUI)
    set(headless ${sources})
    list(FILTER headless INCLUDE REGEX "/src/${folder}/headless/")
    list(FILTER sources EXCLUDE REGEX "/src/${folder}/headless/")
    set(headless_cpp ${headless})
    list(FILTER headless_cpp INCLUDE REGEX "\\.cpp$")
    if(headless_cpp)
      _allotrace_plain_library(${target}_headless "${headless}" "${ARG_HEADLESS_DEPS}")
      list(APPEND deps ${target}_headless)
    endif()
    if(NOT ALLOTRACE_WIDGETS)
      return()
    endif()
  endif()
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    # A folder whose code has not been written yet still has a target to link.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${deps})
    return()
  endif()
  if(ARG_GUI)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${deps} PRIVATE allotrace_warnings)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
    # One precompiled header for all GUI libraries (Qt headers dominate their compile time).
    if(TARGET allotrace_gui_pch AND NOT target STREQUAL "allotrace_gui_pch")
      target_precompile_headers(${target} REUSE_FROM allotrace_gui_pch)
    endif()
  else()
    _allotrace_plain_library(${target} "${sources}" "${deps}")
  endif()
  set_property(GLOBAL APPEND PROPERTY ALLOTRACE_LIBRARIES ${target})
endfunction()

# A library that must never see Qt: linking a Qt target into it is a configure error.
function(_allotrace_plain_library target sources deps)
  foreach(dep IN LISTS deps)
    if(dep MATCHES "^Qt6::|QCustomPlot")
      message(FATAL_ERROR "${target} is a non-GUI library and must not link ${dep}")
    endif()
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${deps} PRIVATE allotrace_warnings)
  set_property(GLOBAL APPEND PROPERTY ALLOTRACE_LIBRARIES ${target})
  set_property(GLOBAL APPEND PROPERTY ALLOTRACE_PLAIN_LIBRARIES ${target})
endfunction()

# allotrace_tests(<folder> [GUI] [LABEL <label>] [DEPS <targets>...] [HEADLESS_DEPS <targets>...])
#   One GoogleTest program test_<folder> from tests/<folder>/**/*.cpp, registered with CTest.
#   ALLOTRACE_TEST_DATA names the shared instrument files, ALLOTRACE_TEST_SOURCE this folder.
#   For a GUI folder the tests split by kind, each kind one program with its ctest label:
#     tests/<folder>/headless/     test_<folder>_headless     label headless (no QApplication)
#     tests/<folder>/screenshots/  test_<folder>_screenshots  label screenshot
#     tests/<folder>/xvfb/         test_<folder>_xvfb         label xvfb (a real X server)
#     tests/<folder>/ (the rest)   test_<folder>              label widget
#   Widget and screenshot programs run under the offscreen test main of tests/testsupport/ui; the xvfb
#   ones under its X main, on the display xvfb-run gives them (they skip without one).
function(allotrace_tests folder)
  cmake_parse_arguments(ARG "GUI" "LABEL" "DEPS;HEADLESS_DEPS" ${ARGN})
  string(REPLACE "/" "_" name "${folder}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT ARG_GUI)
    _allotrace_test_program(test_${name} ${folder} "${sources}" "${ARG_DEPS};GTest::gtest_main" "${ARG_LABEL}")
    return()
  endif()
  set(headless ${sources})
  list(FILTER headless INCLUDE REGEX "/tests/${folder}/headless/")
  set(shots ${sources})
  list(FILTER shots INCLUDE REGEX "/tests/${folder}/screenshots/")
  set(xvfb ${sources})
  list(FILTER xvfb INCLUDE REGEX "/tests/${folder}/xvfb/")
  list(FILTER sources EXCLUDE REGEX "/tests/${folder}/(headless|screenshots|xvfb)/")
  set(headless_deps ${ARG_HEADLESS_DEPS})
  if(TARGET allotrace_${name}_headless)
    list(APPEND headless_deps allotrace_${name}_headless)
  endif()
  _allotrace_test_program(test_${name}_headless ${folder} "${headless}"
    "${headless_deps};allotrace_ui_testing_headless;GTest::gtest_main" headless)
  if(NOT ALLOTRACE_WIDGETS)
    return()
  endif()
  _allotrace_test_program(test_${name}_screenshots ${folder} "${shots}"
    "${ARG_DEPS};allotrace_ui_testing;allotrace_ui_test_main" screenshot)
  _allotrace_test_program(test_${name}_xvfb ${folder} "${xvfb}"
    "${ARG_DEPS};allotrace_ui_testing;allotrace_ui_xvfb_test_main" xvfb)
  _allotrace_test_program(test_${name} ${folder} "${sources}"
    "${ARG_DEPS};allotrace_ui_testing;allotrace_ui_test_main" widget)
endfunction()

# Test sources: the code under test keeps the build's optimisation and debug information; the
# tests themselves need neither, and most of their compile time went into optimising and
# describing GoogleTest's expansions.
function(allotrace_test_compile_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O0>)
  if(ALLOTRACE_DEBUG_INFO STREQUAL "full")
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
  endif()
endfunction()

# The holder of the precompiled Qt and test headers of the widget, screenshot and X test programs.
# It is a program, so that its code model (position-independent executable) is the one they reuse.
# Plain test programs go without: their header is as dear to load as to parse.
function(_allotrace_test_pch_holder target header deps)
  add_executable(${target} ${CMAKE_SOURCE_DIR}/tests/testsupport/pch/pch_anchor.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${deps} GTest::gmock GTest::gtest allotrace_warnings)
  allotrace_test_compile_options(${target})
  target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/testsupport/pch/${header})
endfunction()

function(_allotrace_test_program target folder sources deps label)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources} $<TARGET_OBJECTS:allotrace_test_home>)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${deps} allotrace_testsupport GTest::gmock allotrace_warnings)
  allotrace_test_compile_options(${target})
  # Most of a test source's compile time is GoogleTest's and Qt's headers: sources compiled in
  # batches parse them once a batch. File-local helpers therefore need names of their own file.
  if(ALLOTRACE_TEST_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ALLOTRACE_TEST_UNITY})
    # A batch includes its sources as headers, where fixtures in an anonymous namespace would warn.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(label STREQUAL "widget" OR label STREQUAL "screenshot" OR label STREQUAL "xvfb")
    if(NOT TARGET allotrace_test_gui_pch)
      _allotrace_test_pch_holder(allotrace_test_gui_pch test_gui_pch.h
        "Qt6::Widgets;Qt6::PrintSupport;Qt6::Svg;Qt6::Test;QCustomPlotQt6::QCustomPlotQt6")
    endif()
    target_precompile_headers(${target} REUSE_FROM allotrace_test_gui_pch)
  endif()
  target_compile_definitions(${target} PRIVATE
    ALLOTRACE_TEST_DATA="${ALLOTRACE_DATA_DIR}"
    ALLOTRACE_TEST_SOURCE="${CMAKE_SOURCE_DIR}/tests/${folder}"
    ALLOTRACE_PROGRAM_DIR="${ALLOTRACE_PROGRAM_DIR}")
  if(label STREQUAL "widget" OR label STREQUAL "screenshot" OR label STREQUAL "xvfb")
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
  # Tests read the shipped panels and size standards from the program folder.
  add_dependencies(${target} allotrace_resources)
  set(props ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  if(label STREQUAL "xvfb")
    # Windows on one X server share its screen: these run one at a time.
    set(props ENVIRONMENT QT_QPA_PLATFORM=xcb RESOURCE_LOCK x_display)
  endif()
  if(label)
    list(APPEND props LABELS ${label})
  endif()
  list(APPEND props ${ALLOTRACE_TEST_FONT_PROPERTIES})
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ${props}
    DISCOVERY_TIMEOUT 60)
endfunction()
