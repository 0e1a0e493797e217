# A part of the program built as a module that the application loads when it first needs it,
# so the libraries behind it stay out of the start-up. The build tree keeps the installed
# layout (programs in bin/, modules in lib/.../tunemark/), where the program looks for them.
# tunemark_add_late_module(<target> <file name> <entry source> <library it carries>)
function(tunemark_add_late_module target file_name source library)
    add_library(${target} MODULE ${source})
    target_link_libraries(${target} PRIVATE ${library})
    # Only the entry points are exported; the library's own code and the core it carries stay
    # private to the module.
    target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
    # Every symbol resolved at link time, except in clang's sanitizer builds: there the
    # sanitizer runtime lives in the program that loads the module.
    if(NOT (TUNEMARK_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
        target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
    set_target_properties(${target} PROPERTIES
        PREFIX ""
        OUTPUT_NAME ${file_name}
        CXX_VISIBILITY_PRESET hidden
        LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_LIBDIR}/tunemark)
    tunemark_warnings(${target})
endfunction()
