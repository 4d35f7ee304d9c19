# aarch64.cmake: cross-builds for arm64 with Debian's cross compiler and multiarch libraries;
# programs built run under qemu-user (the font generator at build time, the tests).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# The programs run on the arm64 multiarch libraries the dev packages brought (libc6:arm64), not
# on the cross compiler's copy of the C library (-L /usr/aarch64-linux-gnu): that one's dynamic
# loader with the other's libc.so.6, of a different release, hangs a forked child.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
