# Project-wide warning flags; applied per target so third-party code is not affected.
function(tunemark_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion)
    # GCC 12 reports std::optional members of Qt types as maybe uninitialised at -O2 (a known
    # false positive); the sanitizer and Debug builds still catch real uninitialised reads.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
    endif()
    if(TUNEMARK_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
