# Entry points: `make play` plays the game in a window, `make test` runs every test.
PRESET ?= dev

.PHONY: play test bootstrap configure build build-game bench check clean fuzz fuzz-smoke package mutants

bootstrap:
	@./tools/bootstrap.sh

configure: bootstrap
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

# Only the game itself: the tests and benchmarks are not needed to play.
build-game: configure
	@cmake --build --preset $(PRESET) --target tervanel

# The game in a window; without a display, tervanel says so and runs
# content/scenarios/demo.txt headless.
play:
	@$(MAKE) --no-print-directory build-game
	./build/$(PRESET)/tervanel play

test: build
	ctest --preset $(PRESET)

# A Debian package of the game in build/$(PRESET)/ (docs/install.md).
package: build-game
	cd build/$(PRESET) && cpack -G DEB

check: build-game
	./build/$(PRESET)/tervanel check

bench:
	@$(MAKE) --no-print-directory configure PRESET=release
	@cmake --build --preset release --target tervanel_bench
	./build/release/bench/tervanel_bench

# The fuzz targets (fuzz/, docs/reliability.md): each for FUZZ_SECONDS
# with FUZZ_JOBS processes; FUZZ_TARGETS picks some (default all).
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4
FUZZ_TARGETS ?=
fuzz: bootstrap
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) ./fuzz/run.sh $(FUZZ_TARGETS)

fuzz-smoke: bootstrap
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	./fuzz/run.sh --smoke

# Single-line mutants of FILES (files or folders), each rebuilt in build/mutants
# and run against its area's tests; lists the survivors (docs/testing.md).
# PER_FILE caps the mutants of a file, MINUTES the time.
FILES ?=
PER_FILE ?=
MINUTES ?=
mutants: bootstrap
	@test -n "$(FILES)" || { echo 'usage: make mutants FILES="game/world/door.cpp game/missions" [PER_FILE=N] [MINUTES=M]'; exit 2; }
	python3 tools/mutants.py $(if $(PER_FILE),--per-file $(PER_FILE)) $(if $(MINUTES),--minutes $(MINUTES)) $(FILES)

clean:
	rm -rf build
