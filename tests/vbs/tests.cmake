# End-to-end tests of the network scripts in network namespaces (root only; they
# skip otherwise, and fail instead with CI=true).
add_test(NAME vbs_netns_scripts COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/netns_scripts_test.sh)
set_tests_properties(vbs_netns_scripts PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
