# Two entry points for a fresh Debian 12 machine:
#   make run   installs what is missing, builds, and starts the application
#   make test  installs what is missing, builds with sanitizers, runs every test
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

test: build-test
	cd $(TESTING) && ctest --output-on-failure -j $(JOBS) --timeout 600

clean:
	rm -rf build
