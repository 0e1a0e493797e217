// Compiles the window tests' shared header once.
