# Haulhold — the two commands players and developers need:
#   make play    build and start the game
#   make test    build and run every test, optimised and under the sanitizers
#   make web     build the browser's page into build/web/site (make web-serve serves it)
# More: make check (optimised suite only), make web-check (the browser's tests), make bench,
# make fuzz, make clean.

JOBS ?= $(shell nproc)
CTEST_FLAGS ?= --output-on-failure -j $(JOBS)
FUZZ_SECONDS ?= 60
GAME := build/release/app/haulhold
WEB_SITE := build/web/site
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080

.PHONY: all deps play test check asan bench fuzz clean release-build asan-build web web-serve web-check

all: release-build

# A build folder that another generator made (make's, before the presets chose Ninja)
# cannot be configured again by its preset, so it is made afresh.
deps:
	@scripts/install-deps
	@for t in build/debug build/release build/asan build/fuzz build/web; do \
	  if [ -f $$t/CMakeCache.txt ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' $$t/CMakeCache.txt; then \
	    echo "make: $$t was made for another generator: building it afresh"; rm -rf $$t; \
	  fi; \
	done

build/release/CMakeCache.txt: | deps
	cmake --preset release >/dev/null

build/asan/CMakeCache.txt: | deps
	cmake --preset asan >/dev/null

build/web/CMakeCache.txt: | deps
	cmake --preset web >/dev/null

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

test: check asan web-check

web: deps build/web/CMakeCache.txt
	cmake --build --preset web -j $(JOBS) --target haulhold_web
	@echo "make web: the page is in $(WEB_SITE)/ (make web-serve serves it)"

web-serve: web
	node web/serve.mjs $(WEB_SITE) --host $(WEB_HOST) --port $(WEB_PORT)

# The page in headless Chromium and the engine's core tests under node.
web-check: deps build/web/CMakeCache.txt
	cmake --build --preset web -j $(JOBS)
	ctest --preset web $(CTEST_FLAGS)

bench: release-build
	@scripts/bench build/release/bench

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	@scripts/fuzz build/fuzz/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
