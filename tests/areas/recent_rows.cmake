# The rows of the recent task list on a tablet, after runs made with ostrel-cli.
ostrel_add_test(gui_recent_rows gui gui/test_recent_rows.cpp support/CliProcess.h)
target_link_libraries(gui_recent_rows PRIVATE ostrel_gui)
target_compile_definitions(gui_recent_rows PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>")
add_dependencies(gui_recent_rows ostrel-cli)
