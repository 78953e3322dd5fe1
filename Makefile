# The two commands. Each does all set-up on a fresh Debian 12 machine first.
#   make play   build and start the game
#   make test   build and run every test
PRESET ?= ci
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: play test build configure deps bench clean

play: build
	@scripts/play $(BUILD_DIR)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --timeout 600 -j $(JOBS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

configure: deps
	@test -f $(BUILD_DIR)/build.ninja || cmake --preset $(PRESET)

deps:
	@scripts/install-deps

bench: build
	@scripts/bench $(BUILD_DIR)

clean:
	rm -rf build
