# Rampart Run: `make play` and `make test` are all a newcomer needs.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE := build/release
DEBUG := build/debug

.PHONY: setup build install play test bench fuzz clean web web-serve web-test

setup:
	@scripts/setup

build: setup
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DRAMPART_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)

# The release build into PREFIX: bin/rampart, its content, a desktop entry and an icon.
PREFIX ?= $(HOME)/.local

install: build
	@cmake --install $(RELEASE) --prefix "$(PREFIX)"

play: build
	@scripts/play $(RELEASE)/rampart

test: setup
	@cmake -S . -B $(DEBUG) -DCMAKE_BUILD_TYPE=Debug -DRAMPART_SANITIZE=ON >/dev/null
	@cmake --build $(DEBUG) -j $(JOBS)
	@cd $(DEBUG) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(RELEASE)/bench/*_bench; do echo "== $$b"; $$b; done

# Each fuzz target runs FUZZ_SECONDS under libFuzzer (clang); new inputs collect in build/fuzz/corpus,
# crashing ones as build/fuzz/crash-*.
FUZZ := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := pattern_file_fuzz bonus_pattern_file_fuzz services_config_fuzz input_script_fuzz date_time_fuzz store_file_fuzz

fuzz:
	@scripts/setup fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAMPART_SANITIZE=ON \
		-DRAMPART_LIBFUZZER=ON -DRAMPART_TESTS=OFF -DRAMPART_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS) --target fuzz_targets
	@for t in $(FUZZ_TARGETS); do \
		echo "== $$t ($(FUZZ_SECONDS) s)"; mkdir -p $(FUZZ)/corpus/$$t; \
		$(FUZZ)/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -max_len=262144 -print_final_stats=1 -artifact_prefix=$(FUZZ)/crash-$$t- \
			$(FUZZ)/corpus/$$t fuzz/corpus/$$t 2>$(FUZZ)/$$t.log || { tail -n 40 $(FUZZ)/$$t.log; exit 1; }; \
		grep -E "^stat::number_of_executed_units|^Done" $(FUZZ)/$$t.log; \
	done

# The browser build (WebAssembly + WebGL 2) in build/web; its libraries are cached outside the
# clone (scripts/web-libs). `make web-serve` serves the page on 127.0.0.1. `make web DEVELOPER=1`
# builds a page for developers, whose address may also write the save (scripts/web-build).
web:
	@scripts/setup web
	@JOBS=$(JOBS) DEVELOPER=$(DEVELOPER) scripts/web-build

web-serve:
	@scripts/web-serve

# The browser test: the page in headless Chromium against the desktop build (make test's debug
# build when there is one, else the release build).
web-test: web
	@scripts/setup web-test
	@if [ -x $(DEBUG)/rampart ]; then game=$(DEBUG)/rampart; else $(MAKE) --no-print-directory build && game=$(RELEASE)/rampart; fi; \
		scripts/web-test $$game

clean:
	@rm -rf build
