# 32-bit Windows build: the shipped one. Its exe runs end to end under 32-bit Wine (through qemu-i386 where
# the kernel runs no 32-bit code); its test programs run too where the kernel runs 32-bit code itself, which
# tests/CMakeLists.txt finds out and then names the emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
