# Each fuzz target runs its committed corpus (fuzz/corpus/<target>) as a test.
foreach(target ${OSTREL_FUZZ_TARGETS})
  ostrel_add_test(fuzz_replay_${target} fuzz ${CMAKE_SOURCE_DIR}/fuzz/FuzzReplay.cpp
                  ${CMAKE_SOURCE_DIR}/fuzz/fuzz_${target}.cpp)
  target_include_directories(fuzz_replay_${target} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
  target_compile_definitions(fuzz_replay_${target} PRIVATE
      OSTREL_FUZZ_CORPUS="${CMAKE_SOURCE_DIR}/fuzz/corpus/${target}")
endforeach()

# The script behind `make fuzz`, over stand-in targets.
ostrel_add_test(unit_run_fuzzers unit LAYER none unit/test_run_fuzzers.cpp)
target_compile_definitions(unit_run_fuzzers PRIVATE OSTREL_RUN_FUZZERS="${CMAKE_SOURCE_DIR}/scripts/run-fuzzers.sh")
