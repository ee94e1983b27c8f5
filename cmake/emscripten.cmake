# Build for a web browser with Debian's emscripten (its system libraries come
# prebuilt with the package, so nothing is compiled into a cache):
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# The programs end by an exception (the break, a run-time error): every
# object and the link keep C++ exceptions on.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
# A page is fetched before it runs: the release is built for size.
# (The cache entries themselves: CMake would add its own -O3 to an _INIT.)
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG" CACHE STRING "Flags of a Release build")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Oz" CACHE STRING "Link flags of a Release build")

# Test programs run under node; a node that is not Debian's finds the
# compiler's own modules there.
find_program(COIL_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${COIL_NODE})

# pkg-config looks only at libraries built for the browser, never at the
# host's (there are none: the page has no PDF libraries and no libvterm).
set(ENV{PKG_CONFIG_LIBDIR} ${EMSCRIPTEN_SYSROOT}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The compiler's JavaScript tools need Debian's node modules (acorn); a node
# that is not Debian's looks for them there only when told.
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
