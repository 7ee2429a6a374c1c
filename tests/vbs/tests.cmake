# End-to-end tests in network namespaces, through tools/demo-netns.sh (root only;
# they skip otherwise, and fail instead with CI=true).
add_test(NAME vbs_netns_scripts COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/netns_scripts_test.sh)
set_tests_properties(vbs_netns_scripts PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
add_test(NAME vbs_demo_netns COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/demo_netns_test.sh)
set_tests_properties(vbs_demo_netns PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)

# The window's handlers with the real scripts; the binary runs only inside the namespace.
add_executable(tfmain_netns_program ${CMAKE_CURRENT_LIST_DIR}/tfmain_netns_program.cpp)
target_link_libraries(tfmain_netns_program PRIVATE tavolin_test_gui)
add_test(NAME vbs_netns_program
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/netns_program_test.sh $<TARGET_FILE:tfmain_netns_program>
                 $<TARGET_FILE:tavolin>)
set_tests_properties(vbs_netns_program PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8;TAVOLIN_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
