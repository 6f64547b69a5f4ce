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

# The kernel headers' <asm/...> for -m32: gcc-multilib links /usr/include/asm
# to the x86-64 ones (which serve both), but it conflicts with the i686 cross
# compilers, so a machine may have the compiler's multilib package without
# it. The same link, then, in the build folder.
if(NOT EXISTS /usr/include/asm AND EXISTS /usr/include/x86_64-linux-gnu/asm)
  set(zorvantike_asm_dir ${CMAKE_BINARY_DIR}/i386-include)
  if(NOT EXISTS ${zorvantike_asm_dir}/asm)
    file(MAKE_DIRECTORY ${zorvantike_asm_dir})
    file(CREATE_LINK /usr/include/x86_64-linux-gnu/asm ${zorvantike_asm_dir}/asm SYMBOLIC)
  endif()
  set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${zorvantike_asm_dir})
  set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${zorvantike_asm_dir})
endif()
