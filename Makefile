# The browser version of the game, built by CMake's preset "web" (cmake/wasm32-wasi.cmake): the
# SDL-free layers compiled to WebAssembly by Debian's clang 14, and the page that drives it.
#
#   make web     builds build-web/site/: the page, its scripts, ritmo.wasm and the assets, each
#                with its gzip and brotli forms beside it
#   make serve   serves that folder on http://127.0.0.1:8000/ (scripts/serve), compressed
#   make clean   removes build-web/

PORT ?= 8000

.PHONY: web serve clean
web:
	cmake --preset web >/dev/null
	cmake --build --preset web

serve: web
	scripts/serve --port $(PORT) build-web/site

clean:
	rm -rf build-web
