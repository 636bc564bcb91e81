# The commands of the project. `make run` and `make test` are all a user needs.

BUILD_DIR      ?= build/release
TEST_BUILD_DIR ?= build/sanitize
TSAN_BUILD_DIR ?= build/tsan
BENCH_BUILD_DIR?= build/bench
FUZZ_BUILD_DIR ?= build/fuzz
JOBS           ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS   ?= 60
# Where make install puts the programs; DESTDIR is put before it (staging).
PREFIX         ?= /usr/local
DESTDIR        ?=

# Debian packages, by what needs them; every name resolves on Debian 12 and 13.
# Building and running the programs (make, make run, make install):
PACKAGES = cmake make g++ pkg-config libsdl2-dev libpng-dev zlib1g-dev
# The Debian package (make package): hardening flags, strip, dpkg-deb.
PACKAGE_PACKAGES = dpkg-dev binutils
# The benchmarks' contestants (make bench) and the fuzzers' compiler and
# runtime (make fuzz):
BENCH_PACKAGES = libbenchmark-dev libmuparser-dev
# velmora-render's benchmark times a numpy + Pillow script beside it (scipy
# for the Bessel function); make bench alone installs them.
NUMPY_PACKAGES = python3-numpy python3-scipy python3-pil
FUZZ_PACKAGES = clang libclang-rt-dev
# The tests (make test) add all of those and their own tools: googletest,
# the virtual X server and input for the window tests, ImageMagick and
# Pillow for pictures, the validators of the installed files and package.
TEST_PACKAGES = $(PACKAGE_PACKAGES) $(BENCH_PACKAGES) $(FUZZ_PACKAGES) \
                googletest libgtest-dev libgmock-dev xvfb xauth xdotool x11-apps imagemagick \
                python3 python3-pil desktop-file-utils man-db lintian appstream shared-mime-info
# What the page and its browser tests add (and npm, unless the installed
# Node.js brings its own).
WEB_PACKAGES = emscripten node-acorn nodejs chromium
WEB_COMMANDS = npm
NEEDED_PACKAGES = $(PACKAGES)
package: NEEDED_PACKAGES = $(PACKAGES) $(PACKAGE_PACKAGES)
bench: NEEDED_PACKAGES = $(PACKAGES) $(BENCH_PACKAGES) $(NUMPY_PACKAGES)
fuzz: NEEDED_PACKAGES = $(PACKAGES) $(FUZZ_PACKAGES)
stress: NEEDED_PACKAGES = $(PACKAGES) $(TEST_PACKAGES)
test: NEEDED_PACKAGES = $(PACKAGES) $(TEST_PACKAGES) $(WEB_PACKAGES)
web bench-web: NEEDED_PACKAGES = $(PACKAGES) $(WEB_PACKAGES)
test web bench-web: NEEDED_COMMANDS = $(WEB_COMMANDS)
# Settings of the Debian package (make package MAINTAINER='Ann <ann@example.org>').
MAINTAINER ?=
HOMEPAGE   ?=
PACKAGE_SETTINGS = $(if $(MAINTAINER),-DVELMORA_MAINTAINER='$(MAINTAINER)') \
                   $(if $(HOMEPAGE),-DVELMORA_HOMEPAGE='$(HOMEPAGE)')

.PHONY: all deps run test tsan tsan-build tsan-run stress bench bench-web fuzz docs icons install uninstall package web web-test-packages clean

all: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD_DIR) -j $(JOBS)

deps:
	@missing=""; \
	for p in $(NEEDED_PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	for c in $(NEEDED_COMMANDS); do command -v $$c >/dev/null 2>&1 || missing="$$missing $$c"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing >/dev/null || exit 1; \
	  else \
	    echo "missing packages; run as root:"; \
	    echo "  apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi

run: all
	$(BUILD_DIR)/bin/velmora

# The page is built (and the browser tests' npm packages installed) beside
# the native build, in the background, and so is the ThreadSanitizer build;
# their logs are shown only when they fail.
test: deps
	@mkdir -p build; \
	( { $(MAKE) --no-print-directory web && $(MAKE) --no-print-directory web-test-packages; } \
	    >build/web.log 2>&1; echo $$? >build/web.status ) & \
	( $(MAKE) --no-print-directory tsan-build >build/tsan.log 2>&1; echo $$? >build/tsan.status ) & \
	cmake -S . -B $(TEST_BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_WERROR=ON \
	  -DVELMORA_WEB_PAGE=$(abspath $(WEB_PAGE_DIR)) && \
	cmake --build $(TEST_BUILD_DIR) -j $(JOBS); status=$$?; wait; \
	[ $$status -eq 0 ] || exit $$status; \
	[ "$$(cat build/web.status)" = 0 ] || { cat build/web.log; echo "the web build failed"; exit 1; }; \
	[ "$$(cat build/tsan.status)" = 0 ] || { cat build/tsan.log; echo "the ThreadSanitizer build failed"; exit 1; }
	cd $(TEST_BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory tsan-run

# The renderer's and the tiles' tests (up to nine threads at once) built
# optimised with ThreadSanitizer, which stops at the first data race. Only
# the two test programs and what they link are built.
TSAN_TESTS = plot_test render_test
tsan-build:
	cmake -S . -B $(TSAN_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SDL=OFF -DVELMORA_WEB_PAGE= \
	  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
	cmake --build $(TSAN_BUILD_DIR) -j $(JOBS) --target $(TSAN_TESTS)
tsan-run:
	@for t in $(TSAN_TESTS); do \
	  echo "== ThreadSanitizer: $$t"; \
	  TSAN_OPTIONS="halt_on_error=1 $(TSAN_OPTIONS)" $(TSAN_BUILD_DIR)/bin/$$t --gtest_brief=1 || exit 1; \
	done
tsan: deps tsan-build tsan-run

# The suite RUNS times beside one busy loop per processor that make may use
# (tools/stress_suite.sh starts them and ends them by their pids); lists every
# failed test of every run and fails if any did. For two processors:
#   taskset -c 0,1 make stress RUNS=10
RUNS ?= 10
stress: deps
	cmake -S . -B $(TEST_BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_WERROR=ON
	cmake --build $(TEST_BUILD_DIR) -j $(JOBS)
	tools/stress_suite.sh $(TEST_BUILD_DIR) $(RUNS) $(JOBS)

bench: deps
	cmake -S . -B $(BENCH_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=ON
	cmake --build $(BENCH_BUILD_DIR) -j $(JOBS)
	@for b in $(BENCH_BUILD_DIR)/bin/bench_*; do echo "== $$b"; $$b || exit 1; done

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVELMORA_TESTS=OFF -DVELMORA_SDL=OFF -DVELMORA_FUZZ=ON
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS)
	@for f in $(FUZZ_BUILD_DIR)/bin/fuzz_*; do \
	  name=$$(basename $$f); corpus=fuzz/corpus/$${name#fuzz_}; mkdir -p $$corpus $(FUZZ_BUILD_DIR)/found/$$name; \
	  echo "== $$name ($(FUZZ_SECONDS) s)"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $(FUZZ_BUILD_DIR)/found/$$name $$corpus || exit 1; \
	done

# The page: both programs compiled to WebAssembly by emscripten, with the page
# itself, in build/web/ (serve that folder with any static server).
WEB_BUILD_DIR ?= build/emscripten
WEB_PAGE_DIR  ?= build/web
web: deps
	emcmake cmake -S . -B $(WEB_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_SDL=OFF \
	  -DVELMORA_WEB_PAGE_DIR=$(abspath $(WEB_PAGE_DIR)) >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD_DIR) -j $(JOBS) --target web_page

# puppeteer-core for the browser tests, as the lock file pins it.
web-test-packages: tests/web/node_modules/.installed
tests/web/node_modules/.installed: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	touch $@

# The page's figures: load to first screen, a 1 x 1 plot against native, idle main-thread time.
bench-web: web web-test-packages
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS) --target velmora
	node tests/web/page_bench.mjs --page $(WEB_PAGE_DIR) --velmora $(BUILD_DIR)/bin/velmora

PYTHON3 ?= /usr/bin/python3
RENDER_4K_ARGS = 'j_0(sqrt(x^2 + y^2)) > sin(x)*cos(y)/4' --size 3840x2160 --area=-16,-9,16,9 --resolution 24x24

# The README's screenshots: velmora run headless on docs/scripts/*.script, its
# snapshots drawn as the window shows them (4:3) into docs/NAME-SNAPSHOT.png.
DOCS_DIR = build/docs
docs: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS) --target velmora snapshot_png velmora-render
	@for s in docs/scripts/*.script; do \
	  name=$$(basename $$s .script); out=$(DOCS_DIR)/$$name; rm -rf $$out; mkdir -p $$out; \
	  VELMORA_SCRIPT=$$s VELMORA_SNAPSHOTS=$$out $(BUILD_DIR)/bin/velmora; \
	  [ $$? -eq 0 ] || { echo "$$s did not end by Quit"; exit 1; }; \
	  for f in $$out/*.txt $$out/*.png; do \
	    [ -e $$f ] || continue; shot=$$(basename $$f); shot=$${shot%.*}; \
	    $(BUILD_DIR)/bin/snapshot_png $$f docs/$$name-$$shot.png || exit 1; \
	    echo "docs/$$name-$$shot.png"; \
	  done; \
	done
	@# velmora-render's 4K picture, scaled to 960 x 540 for the README.
	mkdir -p $(DOCS_DIR)
	$(BUILD_DIR)/bin/velmora-render $(RENDER_4K_ARGS) -o $(DOCS_DIR)/render-4k.png
	$(PYTHON3) -c "from PIL import Image; Image.open('$(DOCS_DIR)/render-4k.png').convert('L').resize((960, 540), Image.LANCZOS).save('docs/render-4k.png')"

# The programs in PREFIX/libexec/velmora with links in PREFIX/bin, the font
# in PREFIX/share/velmora, the desktop entry, MIME type, metainfo, icons,
# manual pages and the copyright file; uninstall removes what the last
# install put down (its record lies in the build directory, which make clean
# deletes). install builds nothing: run make first, so that sudo make install
# never compiles as root in the source tree.
install:
	@[ -f $(BUILD_DIR)/cmake_install.cmake ] || { echo "nothing built in $(BUILD_DIR): run make first"; exit 1; }
	DESTDIR=$(DESTDIR) cmake --install $(BUILD_DIR) --prefix $(PREFIX)

uninstall:
	cmake -DRECORD=$(BUILD_DIR)/velmora_installed.txt -P cmake/uninstall.cmake

# The Debian package, in a build directory of its own: release, hardened by
# dpkg-buildflags, timestamps of the last commit, so two builds are the same
# bytes (cmake/package.sh).
PACKAGE_BUILD_DIR ?= build/package
package: deps
	cmake/package.sh $(CURDIR) $(PACKAGE_BUILD_DIR) $(JOBS) $(PACKAGE_SETTINGS)

# The icons in data/icons: velmora run headless on tools/icon.script, its plot
# turned into icons by make_icon.
ICON_SIZES = 16 32 48 64 128 256
icons: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS) --target velmora make_icon
	rm -rf $(DOCS_DIR)/icon && mkdir -p $(DOCS_DIR)/icon data/icons
	VELMORA_SCRIPT=tools/icon.script VELMORA_SNAPSHOTS=$(DOCS_DIR)/icon $(BUILD_DIR)/bin/velmora
	$(BUILD_DIR)/bin/make_icon $(DOCS_DIR)/icon/plot.png data/icons $(ICON_SIZES)

clean:
	rm -rf build
