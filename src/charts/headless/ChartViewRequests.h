// ChartViewRequests.h: which entry of the settings object's ChartLayoutFlags holds which of the
// chart container's one-shot view requests. Writers set an entry; the container clears it when
// it acts on it.
#pragma once

enum En_ChartViewRequest {
  // The next group computation shows the first group (set when charts are added or removed).
  ViewRequestFirstPage = 0,
  // The next arrangement builds the charts from the top of the shown group.
  ViewRequestFollowSelection = 1,
  // The next arrangement counts every chart as built.
  ViewRequestFullRange = 2,
  // The shown group ends at the last chart (the last entry of the group list was chosen).
  ViewRequestLastGroup = 3,
  // The next arrangement builds the charts from the top when they fit on about one page.
  ViewRequestFitAll = 4,
};
