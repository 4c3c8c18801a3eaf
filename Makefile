# Two entry points for people; CMake does the work.
#   make example   build durvo2 alone and run it on the bundled example
#   make test      build everything and run all tests
#   make install   put durvo2 and its man page under PREFIX

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
# Warnings are errors in these builds; WERROR=OFF keeps them warnings, for
# a compiler that warns falsely.
WERROR ?= ON

WINDOWS_BUILD ?= build-windows
# The static libraries of the Windows build (libarchive, libxlsxwriter and
# what they need), built from Debian's source packages. Where they cannot
# be built (no network, no source packages) durvo2.exe is built without
# them and says so; WINDOWS_DEPS_REQUIRED=1 (CI) makes that an error, and
# WINDOWS_DEPS= builds without them at once.
WINDOWS_DEPS ?= $(WINDOWS_BUILD)-deps
WINDOWS_DEPS_REQUIRED ?= 0

.PHONY: all configure example test install windows windows-test windows-zip clean

# libarchive reads packed logs, libxlsxwriter writes --xlsx workbooks,
# SQLite --sqlite databases (its shell reads them back in the tests);
# where one cannot be installed the tool is built without it, and says so
# when it is asked for.
configure:
	tools/install_packages.sh libarchive-dev libxlsxwriter-dev zlib1g-dev \
	  libsqlite3-dev sqlite3
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DDURVO_WERROR=$(WERROR)

all: configure
	cmake --build $(BUILD) -j $(JOBS)

# The tool reads durvo.cfg from and writes its files into the current
# directory, so the example runs in a scratch directory of the build. Only
# the tool is built: the tests take far longer.
example: configure
	cmake --build $(BUILD) -j $(JOBS) --target durvo2
	rm -rf $(BUILD)/example && mkdir -p $(BUILD)/example
	cp examples/durvo.cfg $(BUILD)/example/
	cd $(BUILD)/example && ../durvo2 ../../examples/mailer.log
	@echo "Report written to $(BUILD)/example/kosten.txt; the tool is $(BUILD)/durvo2"

# GoogleTest is installed first where it is missing (Debian's package).
# --no-tests=error: a build without it must not pass as tested.
test:
	tools/install_packages.sh libgtest-dev
	$(MAKE) all
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

install: configure
	cmake --build $(BUILD) -j $(JOBS) --target durvo2
	cmake --install $(BUILD) --prefix $(PREFIX)

# durvo2.exe and the test programs, cross-built with mingw-w64 (Debian's
# g++-mingw-w64-x86-64), statically linked. The libraries are built once;
# the script's stamp makes a second run a no-op.
windows:
	@deps="$(if $(WINDOWS_DEPS),$(abspath $(WINDOWS_DEPS)))"; \
	if [ -n "$$deps" ] && ! tools/build_windows_deps.sh "$$deps"; then \
	  [ "$(WINDOWS_DEPS_REQUIRED)" != 1 ] || exit 1; \
	  deps=; \
	fi; \
	[ -n "$$deps" ] || echo "durvo2: durvo2.exe is built without libarchive and libxlsxwriter: it reads no packed logs and writes no workbooks"; \
	set -x; \
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DDURVO_WERROR=$(WERROR) -DDURVO_WINDOWS_DEPS="$$deps"
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The unit tests and the end-to-end checks, through wine.
windows-test: windows
	tests/windows/run_under_wine.sh $(WINDOWS_BUILD) $(BUILD)

# durvo2.exe, the example, the README and the manual as text, in a zip.
windows-zip: windows
	cd $(WINDOWS_BUILD) && cpack -G ZIP

clean:
	rm -rf $(BUILD) $(WINDOWS_BUILD) $(if $(WINDOWS_DEPS),$(WINDOWS_DEPS) $(WINDOWS_DEPS).work)
