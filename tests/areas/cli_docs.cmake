# The manual pages and the bash and zsh completion against ostrel-cli's command table.
ostrel_add_test(unit_cli_docs unit LAYER none cli/test_manual_completion.cpp support/CliProcess.h)
target_compile_definitions(unit_cli_docs PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>"
    OSTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(unit_cli_docs ostrel-cli)
