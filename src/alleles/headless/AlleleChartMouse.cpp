// AlleleChartMouse.cpp: the allele chart's selection, hit tests and mouse rules.
#include "alleles/headless/AlleleChartMouse.h"
