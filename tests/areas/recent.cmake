# The recent task list: its logic on the real store and log folders.
ostrel_add_test(unit_recent unit unit/test_recent_tasks.cpp)
# A long history is filled in one transaction, as the benchmarks fill theirs.
target_link_libraries(unit_recent PRIVATE ostrel_bench_history)
target_include_directories(unit_recent PRIVATE ${CMAKE_SOURCE_DIR}/bench)
# The history commands of ostrel-cli, run as separate processes on a test home.
ostrel_add_test(unit_history_cli unit LAYER ostrel_core cli/test_history_cli.cpp support/CliProcess.h)
target_compile_definitions(unit_history_cli PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>")
add_dependencies(unit_history_cli ostrel-cli)
# The recent task list through the real scene offscreen, phone and tablet.
ostrel_add_test(gui_recent_screen gui gui/test_recent_screen.cpp)
target_link_libraries(gui_recent_screen PRIVATE ostrel_gui)
# The recent task and server lists through the keyboard, after real runs on loopback.
ostrel_add_test(gui_list_keys gui gui/test_list_keys.cpp)
target_link_libraries(gui_list_keys PRIVATE ostrel_gui)
