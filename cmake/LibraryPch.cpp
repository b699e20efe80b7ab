// Compiles the libraries' precompiled header; never linked into anything.
