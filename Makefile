# Two entry points for a fresh Debian 12 machine:
#   make run   installs what is missing, builds, and starts the application
#   make test  installs what is missing, builds with sanitizers, runs every test
SHELL := /bin/bash
JOBS ?= $(shell nproc)
RELEASE := build/release
TESTING := build/test

.PHONY: run test setup build-release build-test install clean

setup:
	bash scripts/setup.sh

build-release: setup
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_BUILD_TESTS=OFF
	cmake --build $(RELEASE) -j $(JOBS)

install: build-release
	cmake --install $(RELEASE) --prefix $(RELEASE)/stage

run: install
	$(RELEASE)/stage/bin/tallowmere-vantrel

build-test: setup
	cmake -S . -B $(TESTING) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_SANITIZE=ON -DVANTREL_BUILD_BENCH=ON
	cmake --build $(TESTING) -j $(JOBS)

# The ten slowest tests are listed after the run; ctest's summary closes the output.
test: build-test
	cd $(TESTING) && set -o pipefail && ctest --output-on-failure -j $(JOBS) --timeout 600 | tee ctest-output.log; \
	  status=$$?; bash $(CURDIR)/scripts/slowest-tests.sh . 10; \
	  grep -E '^[0-9]+% tests passed' ctest-output.log | tail -n 1; exit $$status

clean:
	rm -rf build
