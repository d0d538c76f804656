# The two commands a newcomer needs:
#   make run   - set up, build and start Murvo with its sample library
#   make test  - set up, build and run every test
# and the one CI adds:
#   make asan  - the unit and widget tests built with AddressSanitizer and UBSan (build-asan/)
# and the package:
#   make deb   - build/murvo_<version>_<arch>.deb, checked by lintian
BUILD ?= build
JOBS ?= $(shell nproc)
# Extra configure options, e.g. CMAKE_ARGS=-DMURVO_WERROR=ON as .ci/run passes.
CMAKE_ARGS ?=

.PHONY: setup build run test asan deb layers bench clean

setup:
	@scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/Murvo/murvo

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The presets in CMakePresets.json: only the unit and widget test targets are
# built, and a sanitizer report fails its test.
asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# CPack installs the build under /usr and computes Depends with dpkg-shlibdeps.
deb: build
	@cd $(BUILD) && cpack -G DEB >/dev/null
	@lintian --fail-on error $(BUILD)/murvo_*.deb
	@ls $(BUILD)/murvo_*.deb

layers:
	@scripts/check-layers.sh

clean:
	rm -rf $(BUILD) build-asan

bench: build
	@bench/run.sh $(BUILD)
