# A thin wrapper: the real build is CMake (see README.md).
BUILD     ?= build
JOBS      ?= $(shell nproc)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
CONFIGURE  = cmake -S . -B $(BUILD) -G "$(GENERATOR)" $(CMAKE_ARGS)
ARGS      ?=
PREFIX    ?= /usr/local
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build dev game play install test bench sanitize fuzz kill-test lint contact-sheet clean \
        web-deps web serve-web test-web

all: build

deps:
	@bash tools/install-deps.sh

$(BUILD)/CMakeCache.txt:
	$(MAKE) deps
	$(CONFIGURE)

configure: deps
	$(CONFIGURE)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# For editing: build-dev/ compiles file by file, so a one-file change rebuilds one file, not its unity
# batch. `make test BUILD=build-dev` runs the tests from there.
dev: deps
	cmake -S . -B build-dev -G "$(GENERATOR)" -DVZ_UNITY=OFF $(CMAKE_ARGS)
	cmake --build build-dev -j $(JOBS)

# Only the program and its assets; the tests and benchmarks wait for `make test` and `make bench`.
game: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target game

play: game
	./$(BUILD)/virizavo $(ARGS)

install: game
	cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# Removes what the last install put there (CMake's manifest of it), then the folders it left empty.
uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "uninstall: nothing installed from $(BUILD)"; exit 1; }
	@xargs -d '\n' rm -f < $(BUILD)/install_manifest.txt
	@xargs -d '\n' -n1 dirname < $(BUILD)/install_manifest.txt | sort -ru | xargs -d '\n' rmdir -p --ignore-fail-on-non-empty 2>/dev/null || true
	@echo "uninstall: removed $$(wc -l < $(BUILD)/install_manifest.txt) files"

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(if $(CI),--timeout 600,)

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2 || true; done

sanitize:
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
	$(MAKE) test BUILD=build-asan CMAKE_ARGS="-DVZ_SANITIZE=ON -DVZ_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -DVZ_UNITY=OFF -DVZ_PCH=OFF"

# Each fuzz target for FUZZ_SECONDS (default 60) in build-fuzz/, built with clang 16.
fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) bash tools/run-fuzz.sh

lint:
	@python3 tools/check-module-order.py
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

contact-sheet: build
	cmake --build $(BUILD) --target contact-sheet

# The web page (README, "In a browser"): emscripten links the game against libraries built once from
# Debian's source packages (tools/web/build-sysroot.sh, cached); the assets come from the desktop build.
WEB_BUILD ?= build-web
WEB_PORT  ?= 8080
export NODE_PATH := /usr/share/nodejs

web-deps:
	@bash tools/web/install-web-deps.sh

web: web-deps game
	@sysroot=$$(JOBS=$(JOBS) bash tools/web/build-sysroot.sh) && \
	emcmake cmake -S . -B $(WEB_BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release -DVZ_UNITY=ON \
	  -DVZ_WEB_SYSROOT="$$sysroot" -DVZ_WEB_ASSETS="$(CURDIR)/$(BUILD)/assets" >/dev/null && \
	cmake --build $(WEB_BUILD) -j $(JOBS)

serve-web: web
	@echo "serving $(WEB_BUILD)/site at http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops)"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

test-web: web
	cmake --build $(BUILD) -j $(JOBS) --target virizavo-playtime-service
	node tests/web/run.mjs $(WEB_BUILD)/site $(BUILD)

clean:
	rm -rf $(BUILD) build-dev build-asan build-fuzz $(WEB_BUILD)
