# Shelvio: `make` builds, `make run` starts the program, `make test` runs every test,
# `make test-asan` runs every test under AddressSanitizer and UndefinedBehaviorSanitizer,
# `make install PREFIX=DIR` installs into DIR (default /usr/local), `make package` builds the
# Debian package build/shelvio_<version>_<arch>.deb.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test test-asan bench clean format install package

all: build

deps:
	@bash tools/install-deps.sh

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: $(BUILD_DIR)/build.ninja

build: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ -z "$$QT_QPA_PLATFORM" ]; then \
	  echo "Shelvio needs a display: no DISPLAY or WAYLAND_DISPLAY is set."; \
	  echo "Start it from a desktop session, or under Xvfb: xvfb-run -a make run"; \
	  exit 1; \
	fi
	@# The trailer player's browser engine cannot start its sandbox for root; only then, and
	@# only here, it runs without one.
	@if [ "$$(id -u)" = 0 ]; then \
	  QTWEBENGINE_CHROMIUM_FLAGS="$$QTWEBENGINE_CHROMIUM_FLAGS --no-sandbox" $(BUILD_DIR)/shelvio; \
	else \
	  $(BUILD_DIR)/shelvio; \
	fi

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The sanitizer build lives in a folder of its own. A memory error, a leak or undefined
# behaviour ends the program that has it with a report, so the test that ran it fails.
ASAN_BUILD_DIR ?= build-asan
# The leak checker's thread walk crashes on the thread-local storage of libraries loaded at run
# time (Qt's plugins) unless it leaves __tls_get_addr alone.
ASAN_ENV = ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 \
           UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

$(ASAN_BUILD_DIR)/build.ninja:
	cmake -S . -B $(ASAN_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSHELVIO_SANITIZE=ON

test-asan: deps $(ASAN_BUILD_DIR)/build.ninja
	$(ASAN_ENV) cmake --build $(ASAN_BUILD_DIR) -j $(JOBS)
	cd $(ASAN_BUILD_DIR) && $(ASAN_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

PREFIX ?= /usr/local

# DESTDIR, when set, is honoured as usual: the files go to $(DESTDIR)$(PREFIX).
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

package: build
	cd $(BUILD_DIR) && cpack -G DEB

bench: build
	bash bench/run.sh $(BUILD_DIR)

format:
	find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(ASAN_BUILD_DIR)
