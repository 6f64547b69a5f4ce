# Two commands for a fresh Debian machine:
#   make run   installs what is missing, builds and starts the game
#   make test  installs what is missing, builds and passes the whole test suite
# Packages are installed with apt-get (through sudo when not root).

BUILD      ?= build
ASAN_BUILD ?= build-asan
CLASSIC_BUILD ?= build-classic
I386_BUILD ?= build-i386
I386_CLASSIC_BUILD ?= build-i386-classic
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local

RUN_PACKAGES  := cmake make g++ pkg-config libgl-dev libgl1-mesa-dri
TEST_PACKAGES := $(RUN_PACKAGES) libgtest-dev libgmock-dev libbenchmark-dev \
                 xvfb xauth xdotool imagemagick x11-utils
# The 32-bit x86 build, beside the machine's own packages (multiarch). The
# compiler's own multilib package: g++-multilib conflicts with the i686
# cross compilers, which apt would remove.
I386_PACKAGES := g++-$$(g++ -dumpversion)-multilib libgl-dev:i386 libgl1-mesa-dri:i386 \
                 libgtest-dev:i386 libgmock-dev:i386 libbenchmark-dev:i386
# Legs of make test at once, sharing the JOBS between them (each starts its
# own X servers); a small machine runs them one after the other.
LEGS       ?= $(shell [ "$$(nproc 2>/dev/null || echo 2)" -ge 8 ] && echo 5 || echo 1)
LEG_JOBS   ?= $(shell echo $$(( ($(JOBS) + $(LEGS) - 1) / $(LEGS) )))
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)
APT  := $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600

# Either SDL 1.2 serves; the maintained one is installed when neither is
# there (for i386, $(2) = :i386, the flavour the machine has natively).
# dpkg-query, not dpkg -s: that cannot tell a package installed for two
# architectures. apt waits for a held lock and never removes a package.
define install_missing
	@native=$$(dpkg --print-architecture); \
	installed() { arch=$${1#*:}; [ "$$arch" != "$$1" ] || arch=$$native; \
	  dpkg-query -W -f='$${Architecture} $${db:Status-Status}\n' "$$1" 2>/dev/null \
	    | grep -qE "^($$arch|all) installed$$"; }; \
	missing=""; \
	for p in $(1); do installed $$p || missing="$$missing $$p"; done; \
	sdl=libsdl1.2-compat-dev; installed libsdl1.2-dev && sdl=libsdl1.2-dev; \
	installed libsdl1.2-compat-dev$(2) || installed libsdl1.2-dev$(2) || missing="$$missing $$sdl$(2)"; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(APT) update -q && $(APT) install -y -q --no-remove $$missing; \
	fi
endef

.PHONY: run test build deps test-deps test-native unit-asan test-classic install uninstall docs clean \
        i386-deps test-i386 test-i386-classic

run: deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) --target zorvantike -j $(JOBS)
	./$(BUILD)/zorvantike

# Five legs, each in a build folder of its own: native, the unit tests under
# the sanitizers, the classic SDL, and both SDLs again as 32-bit x86.
test: test-deps i386-deps
	$(MAKE) -j $(LEGS) --output-sync=target --no-print-directory JOBS=$(LEG_JOBS) \
	  test-native unit-asan test-classic test-i386 test-i386-classic

test-native:
	cmake -S . -B $(BUILD) -DZORVANTIKE_TESTS=ON -DZORVANTIKE_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
unit-asan:
	cmake -S . -B $(ASAN_BUILD) -DZORVANTIKE_TESTS=ON -DZORVANTIKE_WERROR=ON -DZORVANTIKE_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest -L unit --output-on-failure -j $(JOBS)

# The whole suite once more on the classic SDL 1.2.15, unpacked beside the build.
test-classic:
	tests/with_classic_sdl.sh $(CLASSIC_BUILD) $(JOBS)

# The whole suite as 32-bit x86 with SSE2 arithmetic, on sdl12-compat and on
# the classic SDL 1.2.15 (unpacked, as above).
test-i386: i386-deps
	cmake -S . -B $(I386_BUILD) --toolchain cmake/i386-linux.cmake -DZORVANTIKE_TESTS=ON -DZORVANTIKE_WERROR=ON
	cmake --build $(I386_BUILD) -j $(JOBS)
	cd $(I386_BUILD) && ctest --output-on-failure -j $(JOBS)

test-i386-classic: i386-deps
	tests/with_classic_sdl.sh $(I386_CLASSIC_BUILD) $(JOBS) i386

build: deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

deps:
	$(call install_missing,$(RUN_PACKAGES))

test-deps:
	$(call install_missing,$(TEST_PACKAGES))

i386-deps: test-deps
	@dpkg --print-foreign-architectures | grep -qx i386 || $(SUDO) dpkg --add-architecture i386
	$(call install_missing,$(I386_PACKAGES),:i386)

install: build
	$(SUDO) cmake --install $(BUILD) --prefix $(PREFIX)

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
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLASSIC_BUILD) $(I386_BUILD) $(I386_CLASSIC_BUILD)
