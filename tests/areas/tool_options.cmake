# The tools' options through ostrel-cli on loopback (flags, --json against the schema,
# reruns, refusals), the option fields and their stored form, and the traceroute's
# options through the namespace routers (root).
ostrel_add_test(unit_tool_options unit unit/test_tool_options.cpp unit/test_tool_option_fields.cpp support/CliProcess.h)
target_compile_definitions(unit_tool_options PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>"
    OSTREL_TEST_PYTHON="${OSTREL_TEST_PYTHON}"
    OSTREL_CHECK_JSON_LINES="${CMAKE_SOURCE_DIR}/tests/support/check_json_lines.py"
    OSTREL_JSON_SCHEMA="${CMAKE_SOURCE_DIR}/docs/json-schema.json")
add_dependencies(unit_tool_options ostrel-cli)
ostrel_add_test(net_tool_options net LAYER none net/test_tool_options_netns.cpp support/CliProcess.h)
target_compile_definitions(net_tool_options PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>"
    OSTREL_NETNS_TRACE="${CMAKE_SOURCE_DIR}/scripts/netns-trace.sh"
    OSTREL_TEST_PYTHON="${OSTREL_TEST_PYTHON}"
    OSTREL_CHECK_JSON_LINES="${CMAKE_SOURCE_DIR}/tests/support/check_json_lines.py"
    OSTREL_JSON_SCHEMA="${CMAKE_SOURCE_DIR}/docs/json-schema.json")
add_dependencies(net_tool_options ostrel-cli)
ostrel_add_test(gui_tool_options gui gui/test_tool_options_screen.cpp)
target_link_libraries(gui_tool_options PRIVATE ostrel_gui)
