# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= 2

.PHONY: deps configure build run test package bench fuzz clean

deps:
	bash scripts/install-deps.sh

# Ninja: a no-op build takes well under a second. A folder configured earlier with
# another generator is configured again from scratch; afterwards ninja itself reruns
# cmake when a CMakeLists.txt changes.
configure: deps
	@if [ -f $(BUILD)/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$$' $(BUILD)/CMakeCache.txt; then \
	    rm -rf $(BUILD); fi
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/app/ostrel $(ARGS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

# ostrel_<version>_amd64.deb in $(BUILD)
package: build
	cd $(BUILD) && cpack

bench: build
	./$(BUILD)/bench/ostrel_bench

# libFuzzer targets, built with clang in their own build folder, each run for
# FUZZ_SECONDS (or FUZZ_RUNS inputs when given); new inputs and crashes stay in $(FUZZ_BUILD).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_FUZZ=ON \
	    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j$(JOBS)
	bash scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
