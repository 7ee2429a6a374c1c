# The window and the command line side by side.
target_link_libraries(read_back_fronts_test PRIVATE tavolin_cli)
