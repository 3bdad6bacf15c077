// Planted includes for the layer check: model is below tools and every window.
#include <vector>

#include "core/Strings.h"
#include "model/Project.h"
#include "tools/grouping/GroupingApi.h"  // expect: reported
#include "charts/TChartFrame.h"  // expect: reported
#include "generated/soapStub.h"
