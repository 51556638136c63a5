# Rampart Run: `make play` and `make test` are all a newcomer needs.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE := build/release
DEBUG := build/debug

.PHONY: setup build play test bench clean

setup:
	@scripts/setup

build: setup
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DRAMPART_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)

play: build
	@scripts/play $(RELEASE)/rampart

test: setup
	@cmake -S . -B $(DEBUG) -DCMAKE_BUILD_TYPE=Debug -DRAMPART_SANITIZE=ON >/dev/null
	@cmake --build $(DEBUG) -j $(JOBS)
	@cd $(DEBUG) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(RELEASE)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	@rm -rf build
