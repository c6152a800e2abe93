# SSDP/UPnP device identification: the answer and description parsers, and the probe
# against a stand-in device on the LAN of namespaces (root).
ostrel_add_test(unit_upnp unit unit/test_upnp.cpp)
ostrel_add_test(net_upnp net net/test_upnp_netns.cpp net/LanNetns.h)
target_compile_definitions(net_upnp PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>" OSTREL_NETNS_LAN="${CMAKE_SOURCE_DIR}/scripts/netns-lan.sh"
    OSTREL_SSDP_DEVICE="${CMAKE_SOURCE_DIR}/tests/support/ssdp_device.py")
