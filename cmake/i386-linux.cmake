# 32-bit x86 Linux on a multiarch Debian (the :i386 packages beside the
# native ones):  cmake -S . -B build-i386 --toolchain cmake/i386-linux.cmake
# SSE2 arithmetic, not x87: float and double then round as on x86-64, and
# every sound and world number comes out the same.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

set(zorvantike_i386_flags "-m32 -msse2 -mfpmath=sse")
set(CMAKE_C_FLAGS_INIT "${zorvantike_i386_flags}")
set(CMAKE_CXX_FLAGS_INIT "${zorvantike_i386_flags}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${zorvantike_i386_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${zorvantike_i386_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${zorvantike_i386_flags}")

# Libraries, CMake packages (GTest, benchmark) and OpenGL from the i386
# folders; programs (pkg-config, the compiler) from the machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/lib/i386-linux-gnu /usr)
set(CMAKE_LIBRARY_PATH /usr/lib/i386-linux-gnu /lib/i386-linux-gnu)
set(CMAKE_PREFIX_PATH /usr/lib/i386-linux-gnu/cmake)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(FIND_LIBRARY_USE_LIB64_PATHS OFF)
set_property(GLOBAL PROPERTY FIND_LIBRARY_USE_LIB64_PATHS OFF)

# pkg-config must see only the i386 sdl.pc; a caller's own PKG_CONFIG_LIBDIR
# (an unpacked SDL) wins.
if(NOT DEFINED ENV{PKG_CONFIG_LIBDIR})
  set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)
endif()
