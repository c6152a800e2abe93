# Port scan: the probe, the port list, the screen and its CLI command.
ostrel_add_test(unit_portscan unit unit/test_portscan_engine.cpp unit/test_port_list.cpp support/ProbeRecorder.h)

ostrel_add_test(net_portscan net net/test_portscan_netns.cpp support/ProbeRecorder.h)
# Without root every namespace test skips; let CTest show that rather than a pass.
set_tests_properties(net_portscan PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
