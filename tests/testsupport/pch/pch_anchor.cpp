// pch_anchor.cpp: the one source of the programs that hold the tests' precompiled headers.
int main() { return 0; }
