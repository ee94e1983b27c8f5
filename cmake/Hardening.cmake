# The hardening Debian builds its packages with (dpkg-buildflags with
# bindnow, and PIE), for every build that is neither a sanitizer nor a fuzz
# build: the sanitizers bring their own checks and do not look into
# fortified libc calls. ELF only; other targets keep the toolchain's
# defaults.
include(CheckPIESupported)

set(_coil_hardening_default OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"
   AND NOT COIL_SANITIZE AND NOT COIL_FUZZ)
  set(_coil_hardening_default ON)
endif()
option(COIL_HARDENING "Build with Debian's hardening flags (fortify, stack protector, PIE, relro, bindnow)"
       ${_coil_hardening_default})

if(COIL_HARDENING)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # Fortified calls need the optimiser; glibc warns without it.
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

# Builds without debug information (those that are packaged) carry no path
# of the folder they were built in, so two builds in different folders give
# the same bytes. Builds with debug information keep their paths, for the
# debugger.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(
    $<$<OR:$<CONFIG:Release>,$<CONFIG:MinSizeRel>>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.>)
endif()
