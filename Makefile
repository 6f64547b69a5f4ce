# Two commands for a fresh Debian machine:
#   make run   installs what is missing, builds and starts the game
#   make test  installs what is missing, builds and passes the whole test suite
# Packages are installed with apt-get (through sudo when not root).

BUILD      ?= build
ASAN_BUILD ?= build-asan
CLASSIC_BUILD ?= build-classic
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local

RUN_PACKAGES  := cmake make g++ pkg-config libgl-dev libgl1-mesa-dri
TEST_PACKAGES := $(RUN_PACKAGES) libgtest-dev libgmock-dev libbenchmark-dev \
                 xvfb xauth xdotool imagemagick x11-utils
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

# Either SDL 1.2 serves; the maintained one is installed when neither is there.
define install_missing
	@missing=""; \
	for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	dpkg -s libsdl1.2-compat-dev >/dev/null 2>&1 || dpkg -s libsdl1.2-dev >/dev/null 2>&1 \
	  || missing="$$missing libsdl1.2-compat-dev"; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi
endef

.PHONY: run test build deps test-deps unit-asan test-classic install uninstall docs clean

run: deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) --target zorvantike -j $(JOBS)
	./$(BUILD)/zorvantike

test: test-deps
	cmake -S . -B $(BUILD) -DZORVANTIKE_TESTS=ON -DZORVANTIKE_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) unit-asan
	$(MAKE) test-classic

# The unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
unit-asan:
	cmake -S . -B $(ASAN_BUILD) -DZORVANTIKE_TESTS=ON -DZORVANTIKE_WERROR=ON -DZORVANTIKE_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest -L unit --output-on-failure -j $(JOBS)

# The whole suite once more on the classic SDL 1.2.15, unpacked beside the build.
test-classic:
	tests/with_classic_sdl.sh $(CLASSIC_BUILD) $(JOBS)

build: deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

deps:
	$(call install_missing,$(RUN_PACKAGES))

test-deps:
	$(call install_missing,$(TEST_PACKAGES))

install: build
	$(SUDO) cmake --install $(BUILD) --prefix $(PREFIX) --strip

uninstall:
	@if [ -f $(BUILD)/install_manifest.txt ]; then \
	  xargs -d '\n' $(SUDO) rm -f < $(BUILD)/install_manifest.txt && echo "Removed the installed files."; \
	else echo "Nothing recorded as installed ($(BUILD)/install_manifest.txt is missing)."; fi

# The README's pictures: screenshots the window test takes of the real game,
# and the contact sheet of the art, recompressed for the repository.
docs: test-deps
	cmake -S . -B $(BUILD) -DZORVANTIKE_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS) --target window_tests zorvantike-contact-sheet
	rm -rf $(BUILD)/docs && mkdir -p $(BUILD)/docs
	ZORVANTIKE_SCREENSHOT_DIR=$(abspath $(BUILD))/docs ./$(BUILD)/tests/window_tests \
	  --gtest_filter='GameWindowTest.ThePlayerGoes*'
	./$(BUILD)/zorvantike-contact-sheet $(BUILD)/docs/contact_sheet.png
	for f in title upgrade play contact_sheet; do \
	  convert $(BUILD)/docs/$$f.png -strip -define png:compression-level=9 docs/$$f.png; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLASSIC_BUILD)
