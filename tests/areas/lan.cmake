# LAN discovery: records, archive, vendor table, sweep set-up, wake-on-LAN, the guard and
# the CLI commands; the sweep itself on a LAN of namespaces (root).
ostrel_add_test(unit_lan unit LAYER ostrel_lan unit/test_lan_records.cpp unit/test_lan_engine.cpp
    unit/test_lan_names.cpp support/LanFixtures.h)
target_compile_definitions(unit_lan PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>"
    OSTREL_FUZZ_CORPORA="${CMAKE_SOURCE_DIR}/fuzz/corpus")
add_dependencies(unit_lan ostrel-cli)

ostrel_add_test(net_lan net LAYER ostrel_lan net/test_lan_netns.cpp net/LanNetns.h support/LanFixtures.h)
target_compile_definitions(net_lan PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>"
    OSTREL_NETNS_LAN="${CMAKE_SOURCE_DIR}/scripts/netns-lan.sh"
    OSTREL_LAN_NAME_RESPONDER="${CMAKE_SOURCE_DIR}/tests/support/lan_name_responder.py"
    OSTREL_SSDP_DEVICE="${CMAKE_SOURCE_DIR}/tests/support/ssdp_device.py")
add_dependencies(net_lan ostrel-cli)

# The LAN screens: their logic alone, then against the real engine on the namespace LAN.
ostrel_add_test(unit_lan_screens unit unit/test_lan_screens.cpp support/RecordingLanScanUI.h
    support/RecordingLanScanDetailUI.h)
ostrel_add_test(net_lan_screens net net/test_lan_screens_netns.cpp net/LanNetns.h support/RecordingLanScanUI.h
    support/RecordingLanScanDetailUI.h)
target_compile_definitions(net_lan_screens PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>"
    OSTREL_NETNS_LAN="${CMAKE_SOURCE_DIR}/scripts/netns-lan.sh")
ostrel_add_test(gui_lan_screen gui gui/test_lan_screen.cpp net/LanNetns.h)
target_link_libraries(gui_lan_screen PRIVATE ostrel_gui)
target_compile_definitions(gui_lan_screen PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>"
    OSTREL_NETNS_LAN="${CMAKE_SOURCE_DIR}/scripts/netns-lan.sh"
    OSTREL_LAN_NAME_RESPONDER="${CMAKE_SOURCE_DIR}/tests/support/lan_name_responder.py"
    OSTREL_SSDP_DEVICE="${CMAKE_SOURCE_DIR}/tests/support/ssdp_device.py")
