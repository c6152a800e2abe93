# The saved-server commands of ostrel-cli, run as separate processes on a test home.
ostrel_add_test(unit_servers_cli unit LAYER ostrel_common cli/test_servers_edit.cpp support/CliProcess.h)
target_compile_definitions(unit_servers_cli PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>")
add_dependencies(unit_servers_cli ostrel-cli)
# Changes on a full disk (a small tmpfs as the home; skipped without root).
ostrel_add_test(unit_full_disk unit LAYER ostrel_platform unit/test_full_disk.cpp support/FullDiskHome.h support/CliProcess.h)
target_compile_definitions(unit_full_disk PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>")
add_dependencies(unit_full_disk ostrel-cli)
