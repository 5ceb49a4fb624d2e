# The two set-up commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# CI builds our own code with warnings as errors.
WERROR := $(if $(CI),ON,OFF)

CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_WARNINGS_AS_ERRORS=$(WERROR)

.PHONY: deps configure build run test bench screenshots

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./scripts/run.sh $(BUILD_DIR)

test: build
	cd $(BUILD_DIR) && xvfb-run -a ctest --output-on-failure --no-tests=error -j $(JOBS)

bench: build
	$(BUILD_DIR)/bench/vantrel_bench
	xvfb-run -a $(BUILD_DIR)/bench/vantrel_editor_bench
	xvfb-run -a $(BUILD_DIR)/bench/vantrel_display_bench

# The editor rendered offscreen, on a virtual display of its own.
screenshots: build
	xvfb-run -a $(BUILD_DIR)/tools/vantrel-screenshots $(BUILD_DIR)/screenshots
