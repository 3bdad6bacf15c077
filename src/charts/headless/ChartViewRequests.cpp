// ChartViewRequests.cpp: the view requests live in the settings object beside the other
// process-wide chart state.
#include "charts/headless/ChartViewRequests.h"

#include "core/ClFragConfig.h"

void SetViewRequest(En_ViewRequest request, bool on) { FragConfig.ChartLayoutFlags[static_cast<int>(request)] = on; }

bool IsViewRequested(En_ViewRequest request) { return FragConfig.ChartLayoutFlags[static_cast<int>(request)]; }
