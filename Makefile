# The two commands of the README: `make run` and `make test`. Everything else is a helper.
SHELL := /bin/bash
BUILD := build
NATIVE := $(BUILD)/native
NATIVE_RELEASE := $(BUILD)/native-release
WIN := $(BUILD)/win
DIST := dist
DEMO := $(BUILD)/demo
JOBS ?= $(shell nproc)
WINE_SESSION := tools/wine-session.sh
VERSION := $(shell head -n1 VERSION)
LINUX_PLUGIN := $(DIST)/linux/libgpuBrisvane.so

.PHONY: run test deps native win dist release test-native test-win screenshots gui bench fuzz-long clean

run: dist
	tools/demo.sh $(WIN) $(DIST) $(DEMO)

test: test-native test-win
	-@$(MAKE) --no-print-directory screenshots

deps:
	@tools/install-deps.sh

$(NATIVE)/build.ninja: | deps
	cmake -S . -B $(NATIVE) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null

$(WIN)/build.ninja: | deps
	cmake -S . -B $(WIN) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null

native: deps $(NATIVE)/build.ninja
	cmake --build $(NATIVE) -j $(JOBS)

win: deps $(WIN)/build.ninja
	cmake --build $(WIN) -j $(JOBS)

test-native: native
	ctest --test-dir $(NATIVE) -j $(JOBS) --timeout 300 --output-on-failure

test-win: win
	$(WINE_SESSION) ctest --test-dir $(WIN) -j $(JOBS) --timeout 300 --output-on-failure

# What a player installs: the plugin for the emulator's plugins folder, Vantrel beside its database.
dist: win $(NATIVE)/build.ninja
	cmake --build $(NATIVE) --target gpuBrisvane
	mkdir -p $(DIST)/plugins $(DIST)/linux
	cp $(WIN)/plugins/brisvane.dll $(DIST)/plugins/
	cp $(NATIVE)/plugins/libgpuBrisvane.so $(DIST)/linux/
	strip --strip-debug $(DIST)/linux/libgpuBrisvane.so
	cp $(WIN)/bin/Vantrel.exe $(WIN)/bin/codelist-build.exe samples/CODELIST.TXT samples/CODELIST.INF $(DIST)/
	cp docs/README.txt $(DIST)/

# What a player downloads: dist/brisvane-VERSION-win32.zip, and the Linux plugin's tar.gz once
# `make dist` has built that plugin.
release: dist
	tools/package-release.sh $(DIST) $(VERSION) $(DIST)/plugins/brisvane.dll $(DIST)/Vantrel.exe \
	  $(DIST)/codelist-build.exe $(DIST) $(DIST)/README.txt $(LINUX_PLUGIN) docs/README-linux.txt

screenshots: win native
	@if [ -x tools/screenshots/take.sh ]; then $(WINE_SESSION) tools/screenshots/take.sh $(WIN) docs; fi
	@tools/screenshots/pcsxr.sh $(NATIVE) docs

# Vantrel on the current display, beside the sample database, for a person to try.
gui: dist
	BRISVANE_USE_DISPLAY=1 $(WINE_SESSION) --prefix $(BUILD)/gui-prefix wine $(DIST)/Vantrel.exe

# Benchmarks time shipped code: a native build without the sanitizers, and the Windows build.
$(NATIVE_RELEASE)/build.ninja: | deps
	cmake -S . -B $(NATIVE_RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRISVANE_SANITIZE=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null

bench: win $(NATIVE_RELEASE)/build.ninja
	cmake --build $(NATIVE_RELEASE) -j $(JOBS)
	tools/bench.sh $(NATIVE_RELEASE) $(WIN)

# A long fuzzing run of every target (FUZZ_SECONDS each).
fuzz-long: native
	FUZZ_SECONDS=$${FUZZ_SECONDS:-600} ctest --test-dir $(NATIVE) -L fuzz -j $(JOBS) --output-on-failure

clean:
	rm -rf $(BUILD) $(DIST)
