# --json output of every command against docs/json-schema.json, with Debian's Python and
# its jsonschema; the host tools and the LAN commands run in namespaces (root).
ostrel_add_test(net_json net LAYER ostrel_lan net/test_json_netns.cpp net/LanNetns.h support/HttpFixture.h support/JsonSchemaCheck.h
    support/WhoisServer.h)
target_compile_definitions(net_json PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>"
    OSTREL_NETNS_DNS="${CMAKE_SOURCE_DIR}/scripts/netns-dns.sh"
    OSTREL_NETNS_LAN="${CMAKE_SOURCE_DIR}/scripts/netns-lan.sh"
    OSTREL_TEST_PYTHON="${OSTREL_TEST_PYTHON}"
    OSTREL_CHECK_JSON_LINES="${CMAKE_SOURCE_DIR}/tests/support/check_json_lines.py"
    OSTREL_JSON_SCHEMA="${CMAKE_SOURCE_DIR}/docs/json-schema.json")
add_dependencies(net_json ostrel-cli)

# The monitor's metrics endpoint, scraped during runs against loopback HTTP servers and
# parsed by prometheus_client.
ostrel_add_test(unit_monitor_metrics unit LAYER none unit/test_monitor_metrics.cpp support/HttpFixture.h)
target_compile_definitions(unit_monitor_metrics PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>"
    OSTREL_TEST_PYTHON="${OSTREL_TEST_PYTHON}"
    OSTREL_PARSE_OPENMETRICS="${CMAKE_SOURCE_DIR}/tests/support/parse_openmetrics.py")
add_dependencies(unit_monitor_metrics ostrel-cli)
