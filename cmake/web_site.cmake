# The page and everything it fetches, in ${CMAKE_BINARY_DIR}/site: the WebAssembly core, the page's
# files, every room in one gzipped JSON object, the scores and the fonts.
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
set(fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
          /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
ritmo_site_copy("" ${page})
ritmo_site_copy(music/ ${scores})
ritmo_site_copy(fonts/ ${fonts})

# A room change in the game cannot wait for the network, so the page reads every room at start;
# Tiled's JSON shrinks to a tenth.
file(GLOB rooms CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/rooms/*.tmj)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
  OUTPUT ${site}/rooms.json.gz
  DEPENDS ${rooms} ${CMAKE_SOURCE_DIR}/cmake/pack_rooms.py
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/pack_rooms.py ${site}/rooms.json.gz ${rooms}
  VERBATIM)
list(APPEND site_files ${site}/rooms.json.gz)

add_custom_target(ritmo_site ALL DEPENDS ${site_files})
