// Compiles the test programs' precompiled header; never linked.
int main() { return 0; }
