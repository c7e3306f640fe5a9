# The two entry points of a fresh Debian 12 machine:
#   make run   builds the program and starts it
#   make test  builds and runs every test
.PHONY: deps run test build-release build-test format-check fuzz package-check web-module web web-test windows clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
VERSION := $(shell awk '$$1 ~ /^project/ {print $$3; exit}' CMakeLists.txt)
RUN_DIR ?= $(CURDIR)/run

deps:
	./scripts/install-deps.sh

build-release: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF
	cmake --build build/release -j$(JOBS)

run: build-release
	./packaging/velmora-start $(CURDIR)/build/release/ui/velmora $(CURDIR)/resources $(RUN_DIR)

# The browser's module, build/web/module/velmora.wasm: the Qt-free layers for
# wasm32-wasi (Release, which is -O2 with LTO there).
web-module: deps
	cmake -S . -B build/wasm -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/wasm32-wasi.cmake -DCMAKE_BUILD_TYPE=Release
	cmake --build build/wasm -j$(JOBS) --target velmora
	mkdir -p build/web/module
	cp build/wasm/web/module/velmora.wasm build/web/module/velmora.wasm

# The browser edition as one page, build/web/velmora.html: the layout tool of
# a native build writes the window's templates as JSON, and the bundle takes
# them with the page's code, the wasm module (web-module) and the shipped files.
web: deps web-module
	cmake -S . -B build/web-host -DCMAKE_BUILD_TYPE=Release -DVELMORA_GUI=OFF -DVELMORA_TESTS=OFF \
	  -DVELMORA_WASM=$(CURDIR)/build/web/module/velmora.wasm -DVELMORA_PAGE=$(CURDIR)/build/web/velmora.html
	cmake --build build/web-host -j$(JOBS) --target velmora_page

# The page in Debian's chromium, opened from disk and served, by the pinned
# driver of tests/web/browser.
web-test: web
	./scripts/run-browser-tests.sh $(CURDIR)/build/web/velmora.html

format-check:
	@files=$$(git ls-files '*.cpp' '*.h'); \
	clang-format --dry-run --Werror $$files && echo "clang-format: $$(echo $$files | wc -w) files clean"

build-test: deps
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_WERROR=ON -DVELMORA_BENCH=ON
	cmake --build build/test -j$(JOBS)

fuzz: deps
	CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON -DVELMORA_GUI=OFF -DVELMORA_TESTS=OFF
	cmake --build build/fuzz -j$(JOBS) --target fuzzers
	./scripts/run-fuzzers.sh build/fuzz/fuzz $(CURDIR)/fuzz/corpus 20

# The Debian package built, checked, installed with apt-get and started on a
# bare X server; as root, since it installs the package.
package-check: deps
	$$([ "$$(id -u)" -eq 0 ] || echo sudo) env JOBS=$(JOBS) ./scripts/check-package.sh

# The Windows installer, build/windows/velmora-setup-$(VERSION).exe: the
# page (make web), velmora-calc.exe cross-built with mingw-w64 (without Qt),
# and the suites for wine.
windows: deps web
	cmake -S . -B build/windows/cross -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DVELMORA_GUI=OFF -DVELMORA_CLI_PDF=OFF -DVELMORA_WERROR=ON \
	  -DVELMORA_INSTALLER_DIR=$(CURDIR)/build/windows -DVELMORA_WEB_PAGE=$(CURDIR)/build/web/velmora.html
	cmake --build build/windows/cross -j$(JOBS)

# Format, build with ASan/UBSan and -Werror, fuzz briefly, check the package,
# run the page in chromium, check the Windows build under wine, then the whole
# suite under C.UTF-8 and again under a comma-decimal locale; ctest's summary
# of the second run closes the output.
test: format-check build-test fuzz package-check web-test windows
	./scripts/test-windows.sh build/test/cli/velmora-calc build/windows/cross build/windows/velmora-setup-$(VERSION).exe
	cd build/test && LC_ALL=C.UTF-8 ctest --output-on-failure -j$(JOBS)
	cd build/test && LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 ctest --output-on-failure -j$(JOBS)

clean:
	rm -rf build
