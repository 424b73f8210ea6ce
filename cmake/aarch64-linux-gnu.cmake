# Cross-compiling for 64-bit ARM with Debian's cross compiler (g++-aarch64-linux-gnu); the
# programs run under qemu-user, which is also how ctest runs them. Libraries are the cross C
# library's (under /usr/aarch64-linux-gnu) and arm64's installed beside this machine's through
# Debian's multiarch (/usr/lib/aarch64-linux-gnu), as FreeType for the art tool.
# ZORVANE_ARM64_ROOT is the root the programs see their loader and libraries under (qemu's -L):
# the cross C library's folder by default; / is an arm64 Debian's own, multiarch, libraries.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
if(NOT ZORVANE_ARM64_ROOT)
    set(ZORVANE_ARM64_ROOT /usr/aarch64-linux-gnu)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${ZORVANE_ARM64_ROOT})
