// main.cpp: entry point of Allotrace.
#include "shell/AllotraceMain.h"

int main(int argc, char** argv) { return AllotraceMain(argc, argv); }
