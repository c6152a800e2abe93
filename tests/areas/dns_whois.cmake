# DNS lookup and whois engines.
ostrel_add_test(unit_dns_whois unit LAYER ostrel_engines unit/test_whois_text.cpp unit/test_run_delivery.cpp unit/test_dns_answer.cpp
    unit/test_dns_exchange.cpp)
target_compile_definitions(unit_dns_whois PRIVATE OSTREL_DNS_CORPUS="${CMAKE_SOURCE_DIR}/fuzz/corpus/dns_answer")

# RDAP look-ups and ostrel-cli whois --rdap against a local HTTPS server.
ostrel_add_test(unit_rdap unit LAYER ostrel_engines unit/test_rdap.cpp support/HttpFixture.h support/JsonSchemaCheck.h)
target_compile_definitions(unit_rdap PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>"
    OSTREL_TEST_PYTHON="${OSTREL_TEST_PYTHON}"
    OSTREL_CHECK_JSON_LINES="${CMAKE_SOURCE_DIR}/tests/support/check_json_lines.py"
    OSTREL_JSON_SCHEMA="${CMAKE_SOURCE_DIR}/docs/json-schema.json")
add_dependencies(unit_rdap ostrel-cli)

# The DNS tests run their lookups in dns_lookup_probe inside a namespace of their own.
add_executable(dns_lookup_probe net/dns_lookup_probe.cpp)
target_link_libraries(dns_lookup_probe PRIVATE ostrel_engines)
ostrel_add_test(net_dns net LAYER none net/test_dns_netns.cpp support/JsonSchemaCheck.h)
target_compile_definitions(net_dns PRIVATE
    OSTREL_TEST_PYTHON="${OSTREL_TEST_PYTHON}"
    OSTREL_CHECK_JSON_LINES="${CMAKE_SOURCE_DIR}/tests/support/check_json_lines.py"
    OSTREL_JSON_SCHEMA="${CMAKE_SOURCE_DIR}/docs/json-schema.json"
    OSTREL_NETNS_DNS="${CMAKE_SOURCE_DIR}/scripts/netns-dns.sh"
    OSTREL_DNS_PROBE="$<TARGET_FILE:dns_lookup_probe>"
    OSTREL_DNS_TSIG_SERVER="${CMAKE_SOURCE_DIR}/tests/support/dns_tsig_server.py"
    OSTREL_CLI="$<TARGET_FILE:ostrel-cli>")
add_dependencies(net_dns dns_lookup_probe ostrel-cli)

ostrel_add_test(net_whois net LAYER ostrel_engines net/test_whois_netns.cpp)
target_compile_definitions(net_whois PRIVATE OSTREL_NETNS_DNS="${CMAKE_SOURCE_DIR}/scripts/netns-dns.sh")
