# The two set-up commands of the README, and what they are made of.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test test-sanitize test-thread fuzz bench clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_ARGS) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-app $(BUILD_DIR)

test: build
	@scripts/run-tests $(BUILD_DIR)

# Sanitizer builds are slow to make: a few jobs, at low priority, each in a folder of its own.
SANITIZER_JOBS ?= 3

test-sanitize: deps
	@cmake -S . -B $(BUILD_DIR)-sanitize -G Ninja -DTESSAROY_SANITIZE=address,undefined $(CMAKE_ARGS) > /dev/null
	@nice cmake --build $(BUILD_DIR)-sanitize -j $(SANITIZER_JOBS)
	@scripts/run-tests $(BUILD_DIR)-sanitize

test-thread: deps
	@cmake -S . -B $(BUILD_DIR)-thread -G Ninja -DTESSAROY_SANITIZE=thread $(CMAKE_ARGS) > /dev/null
	@scripts/run-engine-tests $(BUILD_DIR)-thread $(SANITIZER_JOBS)

# FUZZ_SECONDS per target (default 60), FUZZ_TARGETS to pick some (names as in tests/Fuzz/corpus).
fuzz: deps
	@scripts/run-fuzz $(BUILD_DIR) $(SANITIZER_JOBS)

bench: deps
	@cmake -S . -B $(BUILD_DIR)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSAROY_BENCHMARKS=ON > /dev/null
	@cmake --build $(BUILD_DIR)-bench -j $(JOBS) --target benchmarks
	@scripts/run-benchmarks $(BUILD_DIR)-bench

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench $(BUILD_DIR)-sanitize $(BUILD_DIR)-thread $(BUILD_DIR)-fuzz
