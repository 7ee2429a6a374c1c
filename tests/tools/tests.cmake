# The style check that tools/test.sh runs first: shellcheck and clang-format.
add_test(NAME check_style COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_style_test.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(check_style PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
