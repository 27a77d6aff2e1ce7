# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the POSIX-thread
# variant, for std::thread and std::mutex). Programs are linked statically, so
# that they run without the compiler's DLLs beside them; ctest runs them
# under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KET_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KET_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KET_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KET_MINGW_TRIPLE}-windres)

# Libraries and headers for the target only, from MinGW-w64's tree and the
# prefixes given (CMAKE_PREFIX_PATH, where the libraries built for it are);
# programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${KET_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ZLIB_USE_STATIC_LIBS ON)
# pkg-config reads the target's package files only, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${KET_MINGW_TRIPLE}/lib/pkgconfig)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Test programs run under 64-bit Wine (cmake/wine-run.sh), in a prefix of the
# build tree's own that is made on first use.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
