# The commands of the project. `make run` and `make test` are all a user needs.

BUILD_DIR      ?= build/release
TEST_BUILD_DIR ?= build/sanitize
BENCH_BUILD_DIR?= build/bench
FUZZ_BUILD_DIR ?= build/fuzz
JOBS           ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS   ?= 60

# Debian packages the build, the tests and the benchmarks need.
PACKAGES = cmake make g++ pkg-config libsdl2-dev libpng-dev zlib1g-dev \
           googletest libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev \
           clang libclang-rt-14-dev xvfb xauth xdotool x11-apps imagemagick python3 python3-pil

.PHONY: all deps run test stress bench fuzz docs clean

all: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS)

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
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

test: deps
	cmake -S . -B $(TEST_BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON
	cmake --build $(TEST_BUILD_DIR) -j $(JOBS)
	cd $(TEST_BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The suite RUNS times beside one busy loop per processor that make may use
# (tools/stress_suite.sh starts them and ends them by their pids); lists every
# failed test of every run and fails if any did. For two processors:
#   taskset -c 0,1 make stress RUNS=10
RUNS ?= 10
stress: deps
	cmake -S . -B $(TEST_BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON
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

# The README's screenshots: velmora run headless on docs/scripts/*.script, its
# snapshots drawn as the window shows them (4:3) into docs/NAME-SNAPSHOT.png.
DOCS_DIR = build/docs
docs: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS) --target velmora snapshot_png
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

clean:
	rm -rf build
