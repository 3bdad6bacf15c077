// ChartViewRequests.h: the stacked-chart container's one-shot view requests, process-wide flags
// that the navigator tree, the viewers and the main window set and the container consumes at
// its next arrangement.
#pragma once

// Entries of the settings object's ChartLayoutFlags, in the container's order.
enum class En_ViewRequest {
  FirstPage = 0,        // the next group computation shows the first group
  FollowSelection = 1,  // build from the top of the shown group
  FullRange = 2,        // count all charts as built
  LastGroup = 3,        // the shown group ends at the last chart
  FitAll = 4,           // build from the top when all charts fit a page
};

void SetViewRequest(En_ViewRequest request, bool on = true);
bool IsViewRequested(En_ViewRequest request);
