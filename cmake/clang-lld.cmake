# The test builds' compiler: clang parses the Qt headers in about a third of GCC's time here,
# and lld links the many test programs far faster than the default linker.
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER clang)
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-fuse-ld=lld")
endforeach()
