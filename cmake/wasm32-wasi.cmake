# The browser version: Debian's clang 14 for WebAssembly with the WASI libc, without exceptions
# or threads. Used by the preset "web".
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# The compiler check links a program; a reactor has no main, so it builds a library instead.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(RITMO_WASM ON CACHE BOOL "" FORCE)
