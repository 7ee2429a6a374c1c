# The manual page, the bash completion and the Debian package.
add_test(NAME manpage_options
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/manpage_options_test.sh $<TARGET_FILE:tavolin>
                 ${PROJECT_SOURCE_DIR}/doc/tavolin.1)
add_test(NAME bash_completion
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/completion_test.sh $<TARGET_FILE:tavolin> ${PROJECT_SOURCE_DIR})
set_tests_properties(bash_completion PROPERTIES SKIP_RETURN_CODE 77)

add_executable(library_save_as_user ${CMAKE_CURRENT_LIST_DIR}/library_save_as_user.cpp)
target_link_libraries(library_save_as_user PRIVATE tavolin_core)
# Root only (it runs the program as another user); skips otherwise, fails instead with CI=true.
add_test(NAME debian_package
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                 $<TARGET_FILE:library_save_as_user>)
set_tests_properties(debian_package PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
