# Haulhold — the two commands players and developers need:
#   make play    build and start the game
#   make test    build and run every test, optimised and under the sanitizers
# More: make check (optimised suite only), make bench, make fuzz, make clean.

JOBS ?= $(shell nproc)
CTEST_FLAGS ?= --output-on-failure -j $(JOBS)
FUZZ_SECONDS ?= 60
GAME := build/release/app/haulhold

.PHONY: all deps play test check asan bench fuzz clean release-build asan-build

all: release-build

deps:
	@scripts/install-deps

build/release/CMakeCache.txt: | deps
	cmake --preset release >/dev/null

build/asan/CMakeCache.txt: | deps
	cmake --preset asan >/dev/null

release-build: deps build/release/CMakeCache.txt
	cmake --build --preset release -j $(JOBS)

asan-build: deps build/asan/CMakeCache.txt
	cmake --build --preset asan -j $(JOBS)

play: release-build
	$(GAME) $(ARGS)

check: release-build
	ctest --preset release $(CTEST_FLAGS)

asan: asan-build
	ctest --preset asan $(CTEST_FLAGS)

test: check asan

bench: release-build
	@scripts/bench build/release/bench

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	@scripts/fuzz build/fuzz/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
