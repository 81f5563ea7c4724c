# Thin front over CMake presets. `make run [FILE=path]`, `make test`, `make build`.
.PHONY: all setup build native win32 win64 run test test-native test-wine test-e2e bench clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

all: build

setup:
	@scripts/setup.sh

build: setup native win32 win64

native win32 win64 bench:
	@[ -f build/$@/build.ninja ] || cmake --preset $@ >/dev/null
	@cmake --build --preset $@ -j $(JOBS)

run: setup win32
	@scripts/run.sh "$(FILE)"

test: build
	@scripts/test.sh

test-native: setup native
	@cd build/native && ctest --output-on-failure

test-wine: setup win32
	@scripts/test.sh wine

test-e2e: setup win32
	@scripts/test.sh e2e

clean:
	rm -rf build
