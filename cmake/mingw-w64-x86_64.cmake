# Cross build for 64-bit Windows with Debian's MinGW-w64 (POSIX threads
# variant, which the C++ runtime's std::thread and std::mutex need):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(COIL_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${COIL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${COIL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${COIL_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${COIL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config looks only at libraries built for Windows, never at the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${COIL_MINGW_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Windows 10 and later; the C and C++ runtimes and winpthreads linked in, so
# the .exe needs no DLL beyond the system's.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs run under wine when there is one.
find_program(COIL_WINE NAMES wine wine64)
if(COIL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${COIL_WINE})
endif()
