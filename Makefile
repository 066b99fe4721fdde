# The browser version of the game: the headless core, with the desktop's art and music code,
# compiled to WebAssembly by Debian's clang 14, and the page that drives it.
#
#   make web     builds build-web/site/: the page, its scripts, ritmo.wasm and the assets
#   make serve   serves that folder on http://127.0.0.1:8000/
#   make clean   removes build-web/

CXX_WASM ?= clang++-14
OUT := build-web
SITE := $(OUT)/site
PORT ?= 8000

# Every directory of the core but the solver, which needs threads.
CORE_DIRS := text runtime kinds playfield player triggers rhythm menus rooms game sim look music session
CORE := $(foreach d,$(CORE_DIRS),$(wildcard src/$(d)/*.cpp))
WASM := $(wildcard src/wasm/*.cpp)
SOURCES := $(CORE) $(WASM)
OBJECTS := $(patsubst src/%.cpp,$(OUT)/obj/%.o,$(SOURCES))

# JSON_NOEXCEPTION: the room reader never relies on a throw. The shim folder comes first so that
# its <charconv> adds what LLVM 14's lacks.
CXXFLAGS_WASM := --target=wasm32-wasi -std=c++20 -O2 -DNDEBUG -fno-exceptions \
  -DJSON_NOEXCEPTION -DJSON_HAS_FILESYSTEM=0 -DJSON_HAS_EXPERIMENTAL_FILESYSTEM=0 \
  -Wall -Wextra -Werror -Isrc/wasm/shim -Isrc -I$(OUT)/include -MMD -MP
LDFLAGS_WASM := --target=wasm32-wasi -mexec-model=reactor -Wl,-z,stack-size=1048576 \
  -Wl,--strip-debug

PAGE := $(wildcard web/*.html web/*.js web/*.css)
ROOMS := $(wildcard assets/rooms/*.tmj)
SCORES := $(wildcard assets/music/*.score)
FONTS := /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

.PHONY: web serve clean
web: $(SITE)/ritmo.wasm $(SITE)/rooms.json.gz \
  $(patsubst web/%,$(SITE)/%,$(PAGE)) \
  $(patsubst assets/music/%,$(SITE)/music/%,$(SCORES)) \
  $(patsubst /usr/share/fonts/truetype/dejavu/%,$(SITE)/fonts/%,$(FONTS))

serve: web
	python3 -m http.server -b 127.0.0.1 $(PORT) -d $(SITE)

clean:
	rm -rf $(OUT)

# The JSON library, alone on the include path: the rest of /usr/include is the host's.
$(OUT)/include/nlohmann:
	mkdir -p $(OUT)/include
	ln -sfn /usr/include/nlohmann $@

$(OUT)/obj/%.o: src/%.cpp | $(OUT)/include/nlohmann
	@mkdir -p $(dir $@)
	$(CXX_WASM) $(CXXFLAGS_WASM) -c $< -o $@

$(SITE)/ritmo.wasm: $(OBJECTS)
	@mkdir -p $(dir $@)
	$(CXX_WASM) $(LDFLAGS_WASM) $^ -o $@

# Every room in one gzipped JSON object, name to text: the page reads them all at start (a
# room change in the game cannot wait for the network), and Tiled's JSON shrinks to a tenth.
$(SITE)/rooms.json.gz: $(ROOMS)
	@mkdir -p $(dir $@)
	python3 -c 'import gzip, json, pathlib, sys; \
	  rooms = {pathlib.Path(p).stem: pathlib.Path(p).read_text() for p in sys.argv[1:]}; \
	  sys.stdout.buffer.write(gzip.compress(json.dumps(rooms).encode(), 9, mtime=0))' $^ > $@

$(SITE)/%: web/%
	@mkdir -p $(dir $@)
	cp $< $@

$(SITE)/music/%: assets/music/%
	@mkdir -p $(dir $@)
	cp $< $@

$(SITE)/fonts/%: /usr/share/fonts/truetype/dejavu/%
	@mkdir -p $(dir $@)
	cp $< $@

-include $(OBJECTS:.o=.d)
