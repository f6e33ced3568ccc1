# The game's scenarios of game_scenarios.py, one table for both windows;
# included by CMakeLists.txt beside this file in both builds.
#
# In the Windows build (preset "windows"): the driver quillow-driver.exe,
# and one test per scenario (label "windows") that plays quillow.exe under
# Wine on its own Xvfb, each in its own copy of the build tree's Wine prefix
# (fixture quillow_wine); and windows.layout, which lays the window beside
# the Linux build's (preset "dev", built first by the test command) and
# compares every control's place.
#
# In the Linux build: the same scenarios against the Qt window (label
# "e2e"), beside the Linux-only ones of tests/e2e.

# python3-pyatspi is installed for the system's Python.
find_program(QUILLOW_SCENARIO_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(QUILLOW_SCENARIO_PYTHON NAMES python3)

set(runner ${CMAKE_CURRENT_SOURCE_DIR}/scenario_test.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${runner}
             ${CMAKE_CURRENT_SOURCE_DIR}/game_scenarios.py)
execute_process(COMMAND ${QUILLOW_SCENARIO_PYTHON} ${runner} --list
  OUTPUT_VARIABLE scenarios
  ERROR_VARIABLE list_error
  RESULT_VARIABLE list_result
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT list_result EQUAL 0 OR scenarios STREQUAL "")
  message(FATAL_ERROR "${runner} --list did not list the scenarios: ${list_result} ${list_error}")
endif()
string(REPLACE "\n" ";" scenarios "${scenarios}")
set(sounds ${PROJECT_SOURCE_DIR}/data/sounds)

if(NOT WIN32)
  foreach(scenario IN LISTS scenarios)
    add_test(NAME E2E.both.${scenario}
      COMMAND ${QUILLOW_SCENARIO_PYTHON} ${runner} linux
              $<TARGET_FILE:quillow> $<TARGET_FILE:quillow-words> ${sounds} ${scenario})
    set_tests_properties(E2E.both.${scenario} PROPERTIES LABELS "e2e" TIMEOUT 120)
  endforeach()
  return()
endif()

add_executable(quillow-driver driver/quillow_driver.cpp driver/remote_buffer.cpp)
target_include_directories(quillow-driver PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/driver)
target_link_libraries(quillow-driver PRIVATE comctl32 gdi32)
target_link_options(quillow-driver PRIVATE -mconsole)

if(NOT TARGET quillow)
  message(STATUS "No Win32 window (target quillow) in this tree: the Windows scenarios are not registered")
  return()
endif()

# The word files of a scenario are made by the word tool built for the build
# machine (QUILLOW_WORDS_TOOL, tools/). Each scenario plays in a copy of the
# build tree's prefix, so that no two share a wineserver, a desktop or a
# registry.
set(prefix ${QUILLOW_WINE_PREFIX})

foreach(scenario IN LISTS scenarios)
  add_test(NAME windows.e2e.${scenario}
    COMMAND ${QUILLOW_SCENARIO_PYTHON} ${runner} windows
            $<TARGET_FILE:quillow> $<TARGET_FILE:quillow-driver> ${QUILLOW_WORDS_TOOL} ${sounds}
            ${prefix} ${scenario})
  set_tests_properties(windows.e2e.${scenario} PROPERTIES
    LABELS "windows" TIMEOUT 300 FIXTURES_REQUIRED quillow_wine)
endforeach()

# The Linux window to compare with: the dev preset's build tree.
set(QUILLOW_LINUX_BUILD_DIR ${PROJECT_SOURCE_DIR}/build CACHE PATH
    "Build tree of the Linux game (preset dev), for the layout comparison")
set(linux_quillow ${QUILLOW_LINUX_BUILD_DIR}/program/quillow)
set(linux_words ${QUILLOW_LINUX_BUILD_DIR}/bin/quillow-words)
add_test(NAME windows.layout
  COMMAND ${QUILLOW_SCENARIO_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/layout_test.py
          ${linux_quillow} ${linux_words} $<TARGET_FILE:quillow> $<TARGET_FILE:quillow-driver> ${sounds} ${prefix}
          ${CMAKE_CURRENT_BINARY_DIR}/layout)
set_tests_properties(windows.layout PROPERTIES
  LABELS "windows" TIMEOUT 300 FIXTURES_REQUIRED quillow_wine
  REQUIRED_FILES "${linux_quillow};${linux_words}")
