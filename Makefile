# Thin front over CMake presets. `make run [FILE=path]`, `make test`, `make build`.
# build/native holds the optimised tavo2-cli that users and scripts run; the native tests are
# built with the sanitizers in build/native-test.
.PHONY: all setup build native native-test win32 win64 run test test-native test-wine test-e2e bench dist install uninstall clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

all: build

setup:
	@scripts/setup.sh

build: setup native win32 win64

# Configured again when the presets changed, so that an old folder gets the new settings.
native native-test win32 win64 bench:
	@[ build/$@/build.ninja -nt CMakePresets.json ] || cmake --preset $@ >/dev/null
	@cmake --build --preset $@ -j $(JOBS)

run: setup win32
	@scripts/run.sh "$(FILE)"

# The archive is built too: an end-to-end test unpacks it.
test: build native-test dist
	@scripts/test.sh

test-native: setup native-test
	@cd build/native-test && ctest --output-on-failure

test-wine: setup win32
	@scripts/test.sh wine

test-e2e: setup win32 dist
	@scripts/test.sh e2e

# The release archives and installers: build/dist/tavo2-win32.zip, tavo2-win32.msi and the same
# for win64 (links to the files named by the release, scripts/make-dist.sh).
dist: setup win32 win64
	@scripts/make-dist.sh win32 win64

# The command line and its manual page: `make install PREFIX=/usr/local` (the default), with DESTDIR
# put before every path for a staged install; `make uninstall` with the same two removes them.
PREFIX ?= /usr/local
BINDIR = $(DESTDIR)$(PREFIX)/bin
MAN1DIR = $(DESTDIR)$(PREFIX)/share/man/man1

install: native
	install -d '$(BINDIR)' '$(MAN1DIR)'
	install -m 755 build/native/tavo2-cli '$(BINDIR)/tavo2-cli'
	install -m 644 docs/man/tavo2-cli.1 '$(MAN1DIR)/tavo2-cli.1'

uninstall:
	rm -f '$(BINDIR)/tavo2-cli' '$(MAN1DIR)/tavo2-cli.1'

clean:
	rm -rf build
