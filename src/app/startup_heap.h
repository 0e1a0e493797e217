#pragma once

// Makes the memory the window's start-up allocates ready in one system call, before the first
// allocation. Start-up touches about 4 MB of fresh memory before its first paint (font faces,
// glyph caches, the backing store), a page fault for every 4 KB page: a thousand traps into the
// kernel, each 3 µs or more in a virtual machine, about a tenth of the time to the first paint.
// Large blocks are also kept in the heap (as glibc does on its own once one has been freed),
// so a block freed during start-up is reused rather than mapped afresh.
// False where the C library or the kernel cannot (not glibc's allocator, Linux before 5.14):
// start-up then goes on as before.
bool prepareStartupHeap();
