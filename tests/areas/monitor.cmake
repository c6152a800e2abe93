# Server monitor: the agent and registry, the screen and its settings, the CLI command.
ostrel_add_test(unit_monitor unit LAYER ostrel_engines unit/test_monitor_engine.cpp support/HttpFixture.h)
ostrel_add_test(unit_monitor_screen unit unit/test_monitor_screen.cpp support/HttpFixture.h
    support/RecordingMonitorUI.h)
ostrel_add_test(unit_monitor_cli unit LAYER ostrel_common unit/test_monitor_cli.cpp support/HttpFixture.h)
target_compile_definitions(unit_monitor_cli PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>")
add_dependencies(unit_monitor_cli ostrel-cli)
ostrel_add_test(gui_monitor gui gui/test_monitor_screen.cpp support/HttpFixture.h)
target_link_libraries(gui_monitor PRIVATE ostrel_gui)
# monitor --config as a service: the file, SIGHUP, the service manager's socket, the journal.
ostrel_add_test(unit_monitor_service unit LAYER none unit/test_monitor_service.cpp support/HttpFixture.h support/CliProcess.h)
target_compile_definitions(unit_monitor_service PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>")
add_dependencies(unit_monitor_service ostrel-cli)
