// Planted includes for the layer check: a headless half includes plain C++ only.
#include "alleles/headless/AlleleRules.h"
#include "charts/headless/ColourMix.h"
#include "ui/core/geometry.h"
#include "ui/forms/HelpPages.h"
#include "alleles/TAlleleChartFrame.h"  // expect: reported
#include "charts/TParentChartFrame.h"  // expect: reported
#include "ui/qt/painter.h"  // expect: reported
#include "editors/headless/PanelRules.h"  // expect: reported
#include "AlleleRules.h"
#include "../headless/AlleleRules.h"
#include "../../charts/headless/ColourMix.h"
#include "../TAlleleChartFrame.h"  // expect: reported
#include "TAlleleChartFrame.h"
