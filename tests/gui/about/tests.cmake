# The about window on a real display, for tools/screenshot-about.sh (not a test).
add_executable(about_screenshot ${CMAKE_CURRENT_LIST_DIR}/about_screenshot.cpp)
target_link_libraries(about_screenshot PRIVATE tavolin_gui)
