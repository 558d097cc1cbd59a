# Cross build for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which gives
# std::thread and std::mutex). Tests run under Wine: CTest starts every test program through it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(alvo x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${alvo}-gcc-posix)
set(CMAKE_CXX_COMPILER ${alvo}-g++-posix)
set(CMAKE_RC_COMPILER ${alvo}-windres)
find_program(CMAKE_DLLTOOL ${alvo}-dlltool)

set(CMAKE_FIND_ROOT_PATH /usr/${alvo})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's own runtime (libstdc++, libgcc, winpthread) goes into each program, so an
# .exe needs no DLL of the toolchain beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

find_program(VURO_WINE NAMES wine wine64 wine-stable)
if(VURO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${VURO_WINE}")
endif()
