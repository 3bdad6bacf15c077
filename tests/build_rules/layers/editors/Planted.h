// Planted includes for the layer check: a window below the shell.
#pragma once

#include "alleles/TAlleleChartFrame.h"
#include "printing/ReportPage.h"
#include "ui/forms/HelpPages.h"
#include "shell/headless/HelpPages.h"  // expect: reported
#include "compare/TMergeViewerFrame.h"  // expect: reported
