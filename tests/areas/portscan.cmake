# Port scan: the probe, the port list, the screen and its CLI command.
ostrel_add_test(unit_portscan unit unit/test_portscan_engine.cpp unit/test_port_list.cpp
    unit/test_portscan_screen.cpp support/ProbeRecorder.h support/RecordingPortScanUI.h)

ostrel_add_test(net_portscan net LAYER ostrel_engines net/test_portscan_netns.cpp support/ProbeRecorder.h)

ostrel_add_test(unit_portscan_cli unit LAYER ostrel_common unit/test_portscan_cli.cpp)
target_compile_definitions(unit_portscan_cli PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>")
add_dependencies(unit_portscan_cli ostrel-cli)

ostrel_add_test(gui_portscan gui gui/test_portscan_screen.cpp)
target_link_libraries(gui_portscan PRIVATE ostrel_gui)
