# Saved servers: the server list, its edit panel and the tool picker on a real server
# list file and task store; the same screens through the real scene offscreen.
ostrel_add_test(unit_server_screens unit unit/test_server_screens.cpp)
# servers list --search and servers run, as separate processes on a test home.
ostrel_add_test(unit_servers_run unit LAYER ostrel_core cli/test_servers_list_run.cpp support/CliProcess.h)
target_compile_definitions(unit_servers_run PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>")
add_dependencies(unit_servers_run ostrel-cli)
ostrel_add_test(gui_server_screens gui gui/test_server_screens.cpp)
target_link_libraries(gui_server_screens PRIVATE ostrel_gui)
