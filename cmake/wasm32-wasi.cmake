# The browser's module: WebAssembly with WASI preview 1, by Debian's clang-22
# on Debian's wasm32-wasi sysroot (wasi-libc and libc++). The module runs as a
# reactor: the page calls its exports, and no main() ever runs. The wasm
# runtime the page has knows no exceptions.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++-22)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasip1)
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Debian keeps the sysroot under the target's older name, wasm32-wasi, beside
# the host's own headers; clang-22 looks for wasm32-wasip1. A sysroot of links
# gives it the target's headers and libraries and, of the host's, only the
# header-only JSON library with its package.
set(velmora_wasi_sysroot "${CMAKE_BINARY_DIR}/wasi-sysroot")
foreach(link IN ITEMS "include/wasm32-wasip1=/usr/include/wasm32-wasi" "lib/wasm32-wasip1=/usr/lib/wasm32-wasi"
                      "include/nlohmann=/usr/include/nlohmann" "share/cmake/nlohmann_json=/usr/share/cmake/nlohmann_json")
  string(REPLACE "=" ";" link "${link}")
  list(GET link 0 name)
  list(GET link 1 target)
  if(NOT EXISTS "${velmora_wasi_sysroot}/${name}")
    get_filename_component(folder "${velmora_wasi_sysroot}/${name}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(CREATE_LINK "${target}" "${velmora_wasi_sysroot}/${name}" SYMBOLIC)
  endif()
endforeach()
set(CMAKE_SYSROOT "${velmora_wasi_sysroot}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
