#pragma once

#include <stdio.h>

#include <cstdlib>

// Where broken properties are told; a target that captures stderr points this at the real one.
inline int fuzzReportFd = 2;

// A broken property is a finding like a crash: print what broke and abort, so libFuzzer saves
// the input that shows it.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            dprintf(fuzzReportFd, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
