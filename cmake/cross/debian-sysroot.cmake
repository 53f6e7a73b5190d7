# Cross build for another Debian architecture against a sysroot of that architecture's packages
# (scripts/cross-test.sh makes both). Set on the command line:
#   SSS_CROSS_TRIPLET    GNU triplet of the target, e.g. aarch64-linux-gnu
#   SSS_CROSS_PROCESSOR  CMake's name for its processor, e.g. aarch64
#   SSS_CROSS_SYSROOT    the unpacked packages
#   SSS_CROSS_QEMU       qemu-user program that runs the target's programs, e.g. qemu-aarch64
foreach(var SSS_CROSS_TRIPLET SSS_CROSS_PROCESSOR SSS_CROSS_SYSROOT SSS_CROSS_QEMU)
  if(NOT ${var})
    message(FATAL_ERROR "cross build: ${var} is not set")
  endif()
endforeach()
# try_compile projects see the toolchain file again, without the command line's cache.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SSS_CROSS_TRIPLET SSS_CROSS_PROCESSOR SSS_CROSS_SYSROOT SSS_CROSS_QEMU)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${SSS_CROSS_PROCESSOR})
set(CMAKE_SYSROOT ${SSS_CROSS_SYSROOT})
set(CMAKE_C_COMPILER ${SSS_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${SSS_CROSS_TRIPLET}-g++)
set(CMAKE_ASM_COMPILER ${SSS_CROSS_TRIPLET}-gcc)
# ctest (and gtest_discover_tests) run the target's programs through qemu, with the sysroot's
# dynamic loader and libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR ${SSS_CROSS_QEMU} -L ${SSS_CROSS_SYSROOT})

set(CMAKE_FIND_ROOT_PATH ${SSS_CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_SYSROOT_DIR} ${SSS_CROSS_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    "${SSS_CROSS_SYSROOT}/usr/lib/${SSS_CROSS_TRIPLET}/pkgconfig:${SSS_CROSS_SYSROOT}/usr/share/pkgconfig")
