# Project-wide warning flags; applied per target so third-party code is not affected.
function(tunemark_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion)
    if(TUNEMARK_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
