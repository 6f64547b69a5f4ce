# Two commands for a fresh Debian machine:
#   make run   installs what is missing, builds and starts the game
#   make test  installs what is missing, builds and passes the whole test suite
# and the developer's inner loop:
#   make check the native build, its unit tests and the replay
# Packages are installed with apt-get (through sudo when not root).

# The build folders, one a leg of make test; `make clean` removes them all.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
CLASSIC_BUILD ?= build-classic
I386_BUILD ?= build-i386
I386_CLASSIC_BUILD ?= build-i386-classic
FUZZ_BUILD ?= build-fuzz
CLANG_BUILD ?= build-clang
WEB_BUILD  ?= build-web
# The Debian packages go to $(DEB_BUILD)-amd64, $(DEB_BUILD)-i386 and the
# binary-only rebuild to $(DEB_BUILD)-binnmu (see deb).
DEB_BUILD  ?= build-deb

JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local

# What is installed, each list once. RUN_PACKAGES build and start the game;
# CHECK_PACKAGES add GoogleTest and Benchmark for make check; TEST_PACKAGES
# serve every leg of make test but the 32-bit ones.
RUN_PACKAGES  := cmake make g++ pkg-config libgl-dev libgl1-mesa-dri libx11-dev
CHECK_PACKAGES := $(RUN_PACKAGES) libgtest-dev libgmock-dev libbenchmark-dev
# The fuzz programs: clang with its sanitizer and libFuzzer runtimes, and
# the symbolizer for readable reports.
FUZZ_PACKAGES := clang-14 libclang-rt-14-dev llvm-14
# The browser build, and the server of web-run; npm installs the closure
# compiler, and comes from Debian unless the machine's node brings its own
# (a node newer than Debian's conflicts with Debian's npm package).
WEB_PACKAGES  := emscripten python3 $(if $(shell command -v npm),,npm)
# The browser build's test: the sound table under node, the site in
# headless Chromium and in Firefox ESR on an Xvfb of its own.
WEB_TEST_PACKAGES := emscripten nodejs chromium firefox-esr xvfb
WEB_BROWSERS ?= chromium firefox-esr
# The virtual X server and what drives and reads it; the validators of the
# menu entry, the metainfo and the manual page; the fuzz leg's clang and the
# browser leg's packages.
TEST_PACKAGES := $(CHECK_PACKAGES) \
                 xvfb xauth xdotool imagemagick x11-utils \
                 appstream desktop-file-utils groff-base man-db \
                 $(FUZZ_PACKAGES) $(WEB_TEST_PACKAGES)
# The 32-bit x86 build, beside the machine's own packages (multiarch), with
# the machine's own compiler in its multilib mode (-m32) and
# cmake/i386-linux.cmake, for the tests and the i386 package alike. No i686
# cross compiler is ever installed: the multilib packages (gcc-multilib, which
# libc6-dev-i386 recommends) conflict with it, so whichever came second would
# need a removal, and apt here never removes. The versioned g++-N-multilib,
# not g++-multilib: on a machine that already has the cross compiler apt then
# leaves out the recommended gcc-multilib instead of refusing (the toolchain
# file stands in for its one file, the <asm/...> link). N is read from g++,
# so the native packages are installed before these.
I386_COMPILER := g++-$$(g++ -dumpversion)-multilib
I386_PACKAGES := $(I386_COMPILER) libgl-dev:i386 libgl1-mesa-dri:i386 \
                 libgtest-dev:i386 libgmock-dev:i386 libbenchmark-dev:i386
# The package build's tools (the libraries of the architecture built are
# listed under deb), and what deb-check needs to install and start it.
DEB_PACKAGES := debhelper dpkg-dev lintian appstream desktop-file-utils groff-base man-db
DEB_CHECK_PACKAGES := devscripts autopkgtest xvfb xauth xdotool imagemagick x11-utils

# Legs of make test at once, sharing the JOBS between them (each starts its
# own X servers); a small machine runs them one after the other.
LEGS       ?= $(shell [ "$$(nproc 2>/dev/null || echo 2)" -ge 8 ] && echo 6 || echo 1)
LEG_JOBS   ?= $(shell echo $$(( ($(JOBS) + $(LEGS) - 1) / $(LEGS) )))
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)
# apt waits for another installer's lock, and retries a download that a
# slow or busy mirror let fail.
APT  := $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
          -o Acquire::Retries=5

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

# A foreign architecture for multiarch packages; install_missing fetches
# its package lists before it installs.
define add_architecture
	@dpkg --print-foreign-architectures | grep -qx $(1) || $(SUDO) dpkg --add-architecture $(1)
endef

# Every rule names a task, not a file: a line for each part of this Makefile.
.PHONY: run build deps install uninstall docs clean
.PHONY: check test test-fetch test-deps test-native unit-asan sound-tsan test-classic
.PHONY: i386-deps test-i386 test-i386-classic
.PHONY: fuzz fuzz-build fuzz-check clang-build
.PHONY: deb deb-deps deb-host-deps deb-check deb-binnmu
.PHONY: fresh-check fresh-check-deps goldens
.PHONY: web web-run test-web

run: deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) --target zorvantike -j $(JOBS)
	./$(BUILD)/zorvantike

build: deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

deps:
	$(call install_missing,$(RUN_PACKAGES))

test-deps:
	$(call install_missing,$(TEST_PACKAGES))

i386-deps: test-deps
	$(call add_architecture,i386)
	$(call install_missing,$(I386_PACKAGES),:i386)

# The inner loop while changing the game: the native build with its tests,
# warnings as errors, in make test's own build folder, then the unit tests,
# the replay among them (no X server, no other leg). make test remains the
# check before a change lands.
check:
	$(call install_missing,$(CHECK_PACKAGES))
	cmake -S . -B $(BUILD) -DZORVANTIKE_TESTS=ON -DZORVANTIKE_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest -L unit --output-on-failure -j $(JOBS)

# Eight legs, each in a build folder of its own: native, the unit tests under
# the sanitizers, the sound tests under ThreadSanitizer, the classic SDL, both
# SDLs again as 32-bit x86, the fuzz programs and the browser build; then the
# Debian package, built and installed.
test: test-fetch
	$(MAKE) -j $(LEGS) --output-sync=target --no-print-directory JOBS=$(LEG_JOBS) \
	  test-native unit-asan sound-tsan test-classic test-i386 test-i386-classic fuzz-check test-web
	$(MAKE) --no-print-directory deb-check

# Everything make test downloads, first: its packages, the machine's own in
# one apt run and the 32-bit ones in another (rather than one run a leg),
# the classic SDL's packages, unpacked into its two build folders, and the
# browser build's closure compiler from npm. make fresh-check runs this
# with the network and make test without.
TEST_FETCH_NATIVE = $(WEB_PACKAGES) $(DEB_PACKAGES) $(DEB_CHECK_PACKAGES) $(DEB_DEV)
TEST_FETCH_I386   = $(if $(filter amd64,$(DEB_NATIVE)),binutils-i686-linux-gnu libgl-dev:i386 \
                      $(addsuffix :i386,$(DEB_DEV)) sse2-support:i386)
test-fetch:
	$(call install_missing,$(TEST_PACKAGES) $(TEST_FETCH_NATIVE))
	$(call add_architecture,i386)
	$(call install_missing,$(I386_PACKAGES) $(TEST_FETCH_I386),:i386)
	tests/with_classic_sdl.sh $(CLASSIC_BUILD) 1 native --fetch-only
	tests/with_classic_sdl.sh $(I386_CLASSIC_BUILD) 1 i386 --fetch-only
	$(MAKE) --no-print-directory $(WEB_CLOSURE)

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

# The sound tests once more under ThreadSanitizer, in a clang build of their
# own (clang-14 and its runtimes come with the fuzz packages): the caller's
# thread against SDL's audio thread, whose mixing callback reads the
# channels and sounds that starts, silences and registrations change. Only
# the sound test program is built, so only its tests carry the unit label
# here, and only its whole shuffled run is there to run.
sound-tsan:
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(TSAN_BUILD) -DZORVANTIKE_TESTS=ON -DZORVANTIKE_WERROR=ON -DZORVANTIKE_TSAN=ON
	cmake --build $(TSAN_BUILD) --target sound_tests -j $(JOBS)
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest -L unit -E '[.]WholeShuffled$$' --output-on-failure -j $(JOBS) && \
	  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest -R '^sound_tests[.]WholeShuffled$$' --output-on-failure

# The whole suite once more on the classic SDL 1.2.15, unpacked beside the build.
test-classic:
	tests/with_classic_sdl.sh $(CLASSIC_BUILD) $(JOBS)

# The libFuzzer programs of tests/fuzz, in a clang build of their own.
# fuzz-check runs all four side by side for FUZZ_CHECK_SECONDS from their
# seeds and fails on any finding; `make fuzz FUZZ_SECONDS=600` runs them for
# as long as asked (FUZZ_TARGETS=entity_list for only some), growing the
# corpora in $(FUZZ_BUILD)/fuzz/corpus. Findings land in $(FUZZ_BUILD)/fuzz/findings
# (of the check: $(FUZZ_BUILD)/fuzz/check/findings).
FUZZ_CHECK_SECONDS ?= 20
FUZZ_SECONDS ?= 600
FUZZ_TARGETS ?=

fuzz-build:
	$(call install_missing,$(RUN_PACKAGES) $(FUZZ_PACKAGES))
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -DZORVANTIKE_FUZZ=ON -DZORVANTIKE_TESTS=OFF -DZORVANTIKE_WERROR=ON
	cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS)

fuzz-check: fuzz-build clang-build
	FUZZ_FRESH=1 tests/fuzz/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_CHECK_SECONDS)

# The game, its tests, tools and benchmarks built with the fuzz leg's clang
# as well, warnings as errors, and the unit tests run there: the project
# keeps building, and sounding the same, with either compiler.
clang-build:
	$(call install_missing,$(TEST_PACKAGES))
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(CLANG_BUILD) -DZORVANTIKE_TESTS=ON -DZORVANTIKE_WERROR=ON
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest -L unit --output-on-failure -j $(JOBS)

fuzz: fuzz-build
	tests/fuzz/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The whole suite as 32-bit x86 with SSE2 arithmetic, on sdl12-compat and on
# the classic SDL 1.2.15 (unpacked, as above).
test-i386: i386-deps
	cmake -S . -B $(I386_BUILD) --toolchain cmake/i386-linux.cmake -DZORVANTIKE_TESTS=ON -DZORVANTIKE_WERROR=ON
	cmake --build $(I386_BUILD) -j $(JOBS)
	cd $(I386_BUILD) && ctest --output-on-failure -j $(JOBS)

test-i386-classic: i386-deps
	tests/with_classic_sdl.sh $(I386_CLASSIC_BUILD) $(JOBS) i386

# Uninstall removes what the installs recorded in $(BUILD)/installed_files.txt
# and the folders they created ($(BUILD)/installed_dirs.txt), no other folder.
install: build
	SUDO=$(SUDO) install/installer.sh install $(BUILD) $(PREFIX)

uninstall:
	SUDO=$(SUDO) install/installer.sh uninstall $(BUILD) $(PREFIX)

# The README's pictures alone (make goldens makes them too): frames of the
# screen test's walk on the native build, which that test checks, and the
# contact sheet of the art, recompressed for the repository.
docs: test-deps
	BUILD=$(BUILD) JOBS=$(JOBS) tools/goldens.sh pictures

# Every build folder: those of make test's legs, the browser build's and the
# package folders of every architecture and the binNMU's.
clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(CLASSIC_BUILD) $(I386_BUILD) $(I386_CLASSIC_BUILD) \
	  $(FUZZ_BUILD) $(CLANG_BUILD) $(WEB_BUILD) $(DEB_BUILD)-*

# The Debian package, built with dpkg-buildpackage from a copy of the sources
# in $(DEB_DIR)/src, so the tree stays clean; the .deb lands in $(DEB_DIR).
# DEB_ARCH=i386 on x86-64 cross-builds with the multilib compiler and the
# toolchain file (debian/rules), never an i686 cross compiler (see
# I386_PACKAGES); deb-deps installs the compiler and the i386 libraries.
# dpkg-checkbuilddeps asks only for the Build-Depends (and build-essential
# of the machine), not for crossbuild-essential-i386. debhelper still calls
# the host-prefixed binutils (i686-linux-gnu-strip, -objdump, -objcopy):
# binutils-i686-linux-gnu has them and conflicts with nothing. The warning
# of dpkg-architecture that the compiler's system type is x86_64-linux-gnu
# is expected: it asks gcc without -m32.
# dpkg itself (dpkg-architecture comes with dpkg-dev, which deb-deps may
# have yet to install).
DEB_NATIVE   := $(shell dpkg --print-architecture)
DEB_ARCH     ?= $(DEB_NATIVE)
DEB_VERSION  := $(shell head -n1 VERSION)
# One folder an architecture ($(DEB_BUILD)-amd64, $(DEB_BUILD)-i386), so
# that building one package never wipes the other.
DEB_DIR      := $(DEB_BUILD)-$(DEB_ARCH)
DEB_FILE     := $(DEB_DIR)/zorvantike_$(DEB_VERSION)_$(DEB_ARCH).deb
# The -dev packages of Build-Depends beyond those of running (and, for
# another architecture, of the compiler set-up), installed for the
# architecture built: without libopengl-dev the build would link the older
# libGL instead of libOpenGL, and dpkg-checkbuilddeps would stop it.
DEB_DEV      := libopengl-dev libglx-dev libx11-dev
DEB_HOST_SUFFIX := $(if $(filter-out $(DEB_NATIVE),$(DEB_ARCH)),:$(DEB_ARCH))
DEB_HOST_DEV := $(addsuffix $(DEB_HOST_SUFFIX),$(DEB_DEV))
DEB_SOURCES  := $(wildcard CMakeLists.txt VERSION LICENSE README.md cmake src data tools install debian)
DEB_CROSS    := $(if $(filter-out $(DEB_NATIVE),$(DEB_ARCH)),$(I386_COMPILER) \
                  binutils-i686-linux-gnu libgl-dev:$(DEB_ARCH))

deb: deb-deps deb-host-deps
	rm -rf $(DEB_DIR) && mkdir -p $(DEB_DIR)/src
	tar -c $(DEB_SOURCES) | tar -x -C $(DEB_DIR)/src
	cd $(DEB_DIR)/src && DEB_BUILD_OPTIONS="nocheck noautodbgsym parallel=$(JOBS)" \
	  dpkg-buildpackage -b --no-sign $(if $(DEB_CROSS),-a$(DEB_ARCH))
	@echo "Built $(DEB_FILE)"

deb-deps:
ifneq ($(DEB_ARCH),$(DEB_NATIVE))
ifneq ($(DEB_NATIVE)-$(DEB_ARCH),amd64-i386)
	$(error DEB_ARCH=$(DEB_ARCH): only the i386 package is cross-built, on amd64)
endif
endif
	$(call install_missing,$(RUN_PACKAGES) $(DEB_PACKAGES))
	$(if $(DEB_CROSS),$(call add_architecture,$(DEB_ARCH)))
	$(if $(DEB_CROSS),$(call install_missing,$(DEB_CROSS),:$(DEB_ARCH)))

deb-host-deps:
	$(if $(DEB_HOST_SUFFIX),$(call add_architecture,$(DEB_ARCH)))
	$(call install_missing,$(DEB_HOST_DEV),$(DEB_HOST_SUFFIX))

# The package builds, lintian finds nothing, it holds what it should, and
# installed with dpkg it starts to its title screen and goes without a trace;
# its own tests (debian/tests) pass under autopkgtest. On x86-64 the 32-bit
# package is built and checked the same way, beside the first. A binary-only
# rebuild (binNMU), as Debian's build daemons make one, builds too.
DEB_BINNMU   := $(DEB_BUILD)-binnmu

deb-check: deb test-deps
	$(call install_missing,$(DEB_CHECK_PACKAGES))
	cmake -S . -B $(BUILD) -DZORVANTIKE_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS) --target installed_game_check
	tests/package/check_deb.sh $(DEB_FILE) $(BUILD)/tests/installed_game_check
ifeq ($(DEB_NATIVE),amd64)
	$(MAKE) --no-print-directory deb DEB_ARCH=i386
	@test -f $(DEB_FILE) || { echo "building the i386 package removed $(DEB_FILE)" >&2; exit 1; }
	$(call install_missing,sse2-support:i386,:i386)
	tests/package/check_deb.sh $(DEB_BUILD)-i386/zorvantike_$(DEB_VERSION)_i386.deb \
	  $(BUILD)/tests/installed_game_check
endif
	$(MAKE) --no-print-directory deb-binnmu

# dch --bin-nmu on a copy of the sources, then a binary-only build: the
# package must build at release +b1 of the same upstream release.
deb-binnmu: deb-deps deb-host-deps
	$(call install_missing,devscripts)
	rm -rf $(DEB_BINNMU) && mkdir -p $(DEB_BINNMU)/src
	tar -c $(DEB_SOURCES) | tar -x -C $(DEB_BINNMU)/src
	cd $(DEB_BINNMU)/src && DEBFULLNAME="The ZORVANTIKE 32KB developers" DEBEMAIL=maintainers@zorvantike.org \
	  dch --bin-nmu --distribution unstable --force-distribution "Rebuild against the libraries of the day." && \
	  DEB_BUILD_OPTIONS="nocheck noautodbgsym parallel=$(JOBS)" dpkg-buildpackage -b --no-sign
	@deb=$(DEB_BINNMU)/zorvantike_$(DEB_VERSION)+b1_$(DEB_NATIVE).deb; \
	  test "$$(dpkg-deb -f $$deb Version)" = "$(DEB_VERSION)+b1" && \
	  test "$$(dpkg-deb -f $$deb Source)" = "zorvantike ($(DEB_VERSION))" || \
	  { echo "the binNMU rebuild is not $$deb at $(DEB_VERSION)+b1 of source $(DEB_VERSION)" >&2; exit 1; }; \
	  echo "Built the binNMU $$deb"

# make test once more, on a pristine Debian 12 root that has only what a
# fresh install has, plus make (tools/fresh_check.sh): the README's two
# commands proven on a new machine, whatever this one has installed since.
# As root (the script goes through sudo itself, keeping ZORVANTIKE_FRESH_CACHE
# and ZORVANTIKE_FRESH_DIR); downloads are cached in /var/cache/zorvantike-fresh.
# FRESH_TARGETS="deb-check" checks other targets there instead (after make
# test-fetch, which has the network; the targets have none).
FRESH_TARGETS ?= test

fresh-check: fresh-check-deps
	tools/fresh_check.sh $(JOBS) $(FRESH_TARGETS)

fresh-check-deps:
	$(call install_missing,mmdebstrap)

# `make goldens`: every pinned table of the tests written afresh from what
# the builds draw and play now (tools/goldens.sh): the replay's rows and
# frame marks, the sound table and the presets' values from the native
# build, each build's column of the screen checksums from the builds make
# test builds (the 32-bit ones on x86-64) and the README's pictures,
# printing what changed stage by stage; then every build is checked against
# them. A build it cannot make fails it, named. Only for a deliberate
# change, named in the commit.
goldens: test-deps $(if $(filter amd64,$(DEB_NATIVE)),i386-deps)
	BUILD=$(BUILD) CLASSIC_BUILD=$(CLASSIC_BUILD) I386_BUILD=$(I386_BUILD) \
	  I386_CLASSIC_BUILD=$(I386_CLASSIC_BUILD) JOBS=$(JOBS) tools/goldens.sh

# The browser build: the game as WebAssembly with Debian's emscripten, built
# in $(WEB_BUILD); the site, the folder to upload to a web host, is
# $(WEB_BUILD)/site (index.html, zorvantike.js, zorvantike.wasm, icon.png)
# and nothing else. web-run serves that folder alone on this machine only,
# at the address it prints.
WEB_PORT  ?= 8000

# The closure compiler that minifies the game's script, from npm at the
# pinned versions of web/closure (its native binary; no Java needed).
WEB_CLOSURE := $(WEB_BUILD)/closure/node_modules/.bin/google-closure-compiler

$(WEB_CLOSURE): web/closure/package.json web/closure/package-lock.json
	mkdir -p $(WEB_BUILD)/closure
	cp web/closure/package.json web/closure/package-lock.json $(WEB_BUILD)/closure/
	cd $(WEB_BUILD)/closure && npm ci --no-audit --no-fund
	touch $@

web:
	$(call install_missing,$(WEB_PACKAGES))
	$(MAKE) $(WEB_CLOSURE)
	emcmake cmake -S . -B $(WEB_BUILD)
	cmake --build $(WEB_BUILD) -j $(JOBS)

web-run: web
	@echo "Serving the browser build at http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops it)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

# The browser build tested where a player meets it: the ten-sound table under
# node on WebAssembly (tests/web, built in $(WEB_BUILD) beside the game, with
# the benchmark's page program), then the site played in Debian's headless
# Chromium and in Debian's Firefox ESR on Xvfb (tests/web/browser_test.js;
# WEB_BROWSERS=firefox-esr for one of them), with the screenshots of its
# steps left in $(WEB_BUILD)/screenshots.
test-web: web
	$(call install_missing,$(WEB_TEST_PACKAGES))
	cmake --build $(WEB_BUILD) --target sound_table_check web_screens -j $(JOBS)
	node --no-experimental-fetch $(WEB_BUILD)/tests/web/sound_table_check.js
	node tests/web/browser_test.js $(WEB_BUILD)/site $(WEB_BUILD)/screenshots $(WEB_BROWSERS)
