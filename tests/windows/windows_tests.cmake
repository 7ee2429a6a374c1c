# Tests of the Windows build, run with Wine. Every executable linked with the static Qt
# weighs about 20 MB and takes long to link, so the tests are gathered into two: the
# widget-free units, and the window.

# GoogleTest from the sources Debian ships (there is no mingw build of it).
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(TAVOLIN_TESTS ${PROJECT_SOURCE_DIR}/tests)

# The units whose tests hold on both platforms, and the Windows half of the platform.
file(GLOB WINDOWS_UNIT_TESTS CONFIGURE_DEPENDS ${TAVOLIN_TESTS}/windows/*_test.cpp)
list(FILTER WINDOWS_UNIT_TESTS EXCLUDE REGEX "window_scripts_win_test")
add_executable(windows_unit_tests
    ${TAVOLIN_TESTS}/support/core/test_main.cpp
    ${TAVOLIN_TESTS}/platform/ini/ini_read_test.cpp
    ${TAVOLIN_TESTS}/platform/ini/ini_view_test.cpp
    ${TAVOLIN_TESTS}/platform/ini/ini_write_test.cpp
    ${TAVOLIN_TESTS}/platform/ini/ini_both_platforms_test.cpp
    ${TAVOLIN_TESTS}/platform/code_page_test.cpp
    ${TAVOLIN_TESTS}/platform/error_text_test.cpp
    ${WINDOWS_UNIT_TESTS})
target_include_directories(windows_unit_tests PRIVATE ${TAVOLIN_TESTS})
target_link_libraries(windows_unit_tests PRIVATE tavolin_core gtest gmock Qt6::Test)
set_target_properties(windows_unit_tests PROPERTIES WIN32_EXECUTABLE OFF)
qt_import_plugins(windows_unit_tests INCLUDE Qt6::QOffscreenIntegrationPlugin)
add_test(NAME windows_unit_tests COMMAND windows_unit_tests)
set_tests_properties(windows_unit_tests PROPERTIES
    ENVIRONMENT "TAVOLIN_SOURCE_DIR=${PROJECT_SOURCE_DIR}" TIMEOUT 900)

# The window, on a virtual display (tools/test-windows.sh): under Wine the offscreen
# platform finds no fonts, so the layout would be measured in a stand-in face.
file(GLOB GUI_SUPPORT_SOURCES CONFIGURE_DEPENDS ${TAVOLIN_TESTS}/support/gui/*.cpp)
add_executable(windows_window_tests ${GUI_SUPPORT_SOURCES}
    ${TAVOLIN_TESTS}/gui/tfmain_layout_test.cpp
    ${TAVOLIN_TESTS}/gui/config_tree_test.cpp
    ${TAVOLIN_TESTS}/windows/window_scripts_win_test.cpp)
target_include_directories(windows_window_tests PRIVATE ${TAVOLIN_TESTS})
target_link_libraries(windows_window_tests PRIVATE tavolin_gui gtest gmock Qt6::Test)
add_test(NAME windows_window_tests COMMAND windows_window_tests)
set_tests_properties(windows_window_tests PROPERTIES TIMEOUT 900)
