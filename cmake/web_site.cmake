# The page and everything it fetches, in ${CMAKE_BINARY_DIR}/site: the WebAssembly core, the page's
# files, every room in one JSON object, the scores, the levels' stored solutions and the fonts cut
# to the characters the page draws; beside each file its gzip and brotli forms (FILE.gz,
# FILE.br), which scripts/serve and any static host that looks for them send with a
# Content-Encoding.
set(site ${CMAKE_BINARY_DIR}/site)

file(GLOB wasm_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/wasm/*.cpp)
add_executable(ritmo_wasm ${wasm_sources})
target_link_libraries(ritmo_wasm PRIVATE ritmo_session ritmo_music)
ritmo_warnings(ritmo_wasm)
set_target_properties(ritmo_wasm PROPERTIES OUTPUT_NAME ritmo SUFFIX .wasm RUNTIME_OUTPUT_DIRECTORY ${site})
target_link_options(ritmo_wasm PRIVATE -mexec-model=reactor -Wl,-z,stack-size=1048576
                                       -Wl,--strip-debug)

set(site_files)
function(ritmo_site_copy folder)
  foreach(source ${ARGN})
    get_filename_component(name ${source} NAME)
    set(target ${site}/${folder}${name})
    add_custom_command(OUTPUT ${target} DEPENDS ${source}
                       COMMAND ${CMAKE_COMMAND} -E copy ${source} ${target} VERBATIM)
    list(APPEND site_files ${target})
  endforeach()
  set(site_files ${site_files} PARENT_SCOPE)
endfunction()

file(GLOB page CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js
     ${CMAKE_SOURCE_DIR}/web/*.css)
file(GLOB scores CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/music/*.score)
ritmo_site_copy("" ${page})
ritmo_site_copy(music/ ${scores})
# Fetched one at a time, only by a page asked to begin a level part-way (?start=LEVEL&at=T).
file(GLOB replays CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/replays/*.txt)
ritmo_site_copy(replays/ ${replays})

# The fonts hold some 6,000 characters of which the page draws about a hundred: those of its
# scripts' texts and the core's (cmake/font_characters.py), which tests/web checks against every
# text drawn.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(PYFTSUBSET pyftsubset REQUIRED)
file(GLOB_RECURSE core_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
file(GLOB page_scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.js)
set(font_characters ${CMAKE_BINARY_DIR}/font-characters.txt)
add_custom_command(
  OUTPUT ${font_characters}
  DEPENDS ${page_scripts} ${core_sources} ${CMAKE_SOURCE_DIR}/cmake/font_characters.py
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/font_characters.py ${font_characters}
          ${page_scripts} ${core_sources}
  VERBATIM)
foreach(face DejaVuSans DejaVuSans-Bold)
  set(source /usr/share/fonts/truetype/dejavu/${face}.ttf)
  set(target ${site}/fonts/${face}.ttf)
  add_custom_command(
    OUTPUT ${target}
    DEPENDS ${source} ${font_characters}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/fonts
    COMMAND ${PYFTSUBSET} ${source} --text-file=${font_characters} --output-file=${target}
    VERBATIM)
  list(APPEND site_files ${target})
endforeach()

# A room change in the game cannot wait for the network, so the page reads every room at start:
# the largest file of the page, which compressed shrinks to a fiftieth of Tiled's JSON.
file(GLOB rooms CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/rooms/*.tmj)
add_custom_command(
  OUTPUT ${site}/rooms.json
  DEPENDS ${rooms} ${CMAKE_SOURCE_DIR}/cmake/pack_rooms.py
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/pack_rooms.py ${site}/rooms.json ${rooms}
  VERBATIM)
list(APPEND site_files ${site}/rooms.json)

# Made once here rather than by the server on every request: at brotli's and gzip's highest
# levels, which would be too slow to do on the fly.
find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli REQUIRED)
set(compressed_files)
# A target named in DEPENDS makes the command run again whenever that target is rebuilt.
set(ritmo.wasm_made_by ritmo_wasm)
foreach(file ${site_files} ${site}/ritmo.wasm)
  get_filename_component(name ${file} NAME)
  add_custom_command(
    OUTPUT ${file}.gz ${file}.br
    DEPENDS ${file} ${${name}_made_by}
    COMMAND ${GZIP} --best --no-name --keep --force ${file}
    COMMAND ${BROTLI} --best --keep --force ${file}
    VERBATIM)
  list(APPEND compressed_files ${file}.gz ${file}.br)
endforeach()

add_custom_target(ritmo_site ALL DEPENDS ${site_files} ${compressed_files})
