# Entry points: `make play` runs the game, `make test` runs every test.
PRESET ?= dev

.PHONY: play test bootstrap configure build bench check clean

bootstrap:
	@./tools/bootstrap.sh

configure: bootstrap
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

play: build
	./build/$(PRESET)/tervanel run content/scenarios/demo.txt

test: build
	ctest --preset $(PRESET)

check: build
	./build/$(PRESET)/tervanel check

bench:
	@$(MAKE) build PRESET=release
	./build/release/bench/tervanel_bench

clean:
	rm -rf build
