# Entry points: `make play` runs the game, `make test` runs every test.
PRESET ?= dev

.PHONY: play test bootstrap configure build build-game bench check clean

bootstrap:
	@./tools/bootstrap.sh

configure: bootstrap
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

# Only the game itself: the tests and benchmarks are not needed to play.
build-game: configure
	@cmake --build --preset $(PRESET) --target tervanel

play:
	@echo "make play: building the game (only the tervanel command), then running content/scenarios/demo.txt headless"
	@$(MAKE) --no-print-directory build-game
	./build/$(PRESET)/tervanel run content/scenarios/demo.txt

test: build
	ctest --preset $(PRESET)

check: build-game
	./build/$(PRESET)/tervanel check

bench:
	@$(MAKE) --no-print-directory configure PRESET=release
	@cmake --build --preset release --target tervanel_bench
	./build/release/bench/tervanel_bench

clean:
	rm -rf build
