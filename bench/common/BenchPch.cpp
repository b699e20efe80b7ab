// Compiles the benchmark programs' precompiled header; never linked.
int main() { return 0; }
