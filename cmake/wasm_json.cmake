# The JSON library for the browser build, alone on an include path: the rest of /usr/include is
# the host's and must not reach the WebAssembly compiler. The room reader never relies on a
# throw, and the shim folder comes first so that its <charconv> adds what LLVM 14's lacks.
set(json_include ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${json_include})
file(CREATE_LINK /usr/include/nlohmann ${json_include}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${json_include})
target_compile_definitions(nlohmann_json INTERFACE JSON_NOEXCEPTION JSON_HAS_FILESYSTEM=0
                                                   JSON_HAS_EXPERIMENTAL_FILESYSTEM=0)
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/wasm/shim)
add_compile_options(-fno-exceptions)
