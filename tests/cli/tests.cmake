# The tests of the command line link its library.
file(GLOB CLI_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_test.cpp)
foreach(source IN LISTS CLI_TESTS)
    get_filename_component(name ${source} NAME_WE)
    target_link_libraries(${name} PRIVATE tavolin_cli)
endforeach()

# The real executable, started with arguments and without a display.
add_dependencies(cli_program_test tavolin)
set_tests_properties(cli_program_test PROPERTIES
    ENVIRONMENT "LC_ALL=C.UTF-8;LANG=C.UTF-8;TAVOLIN_EXECUTABLE=$<TARGET_FILE:tavolin>")
target_compile_definitions(cli_run_test PRIVATE TAVOLIN_TEST_VERSION="${PROJECT_VERSION}")
