# What ostrel-cli echoes of arguments and stored texts, and the file watches of its reading
# commands, run as separate processes.
ostrel_add_test(unit_cli_text unit LAYER ostrel_core cli/test_echoed_text.cpp cli/test_read_only_commands.cpp support/CliProcess.h)
target_compile_definitions(unit_cli_text PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>")
add_dependencies(unit_cli_text ostrel-cli)
