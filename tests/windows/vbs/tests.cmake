# The Windows network scripts under Wine, in a network namespace of the test's own
# (needs wine and root; skips otherwise, and fails instead with CI=true).
add_test(NAME windows_vbs_scripts COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/vbs_scripts_test.sh)
set_tests_properties(windows_vbs_scripts PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
# How the shipped scripts are assembled from their own parts and shared.vbs (no Wine).
add_test(NAME windows_vbs_assemble COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/assemble_test.sh ${PROJECT_SOURCE_DIR})
