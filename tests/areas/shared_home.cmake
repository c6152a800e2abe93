# One home shared by several processes: locks, damaged files, exit codes, escaping.
ostrel_add_test(unit_shared_home unit LAYER ostrel_core unit/test_shared_home.cpp support/CliProcess.h)
ostrel_add_test(stress_shared_home stress LAYER ostrel_core unit/test_shared_home_stress.cpp)
foreach(test unit_shared_home stress_shared_home)
  target_compile_definitions(${test} PRIVATE OSTREL_CLI="$<TARGET_FILE:ostrel-cli>")
  add_dependencies(${test} ostrel-cli)
endforeach()
