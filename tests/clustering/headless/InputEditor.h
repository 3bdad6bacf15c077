// InputEditor.h: the clustering input editor over a grid of its own, with fake services and the
// real grouping library, for the headless clustering input tests.
#pragma once

#include "clustering/headless/ClusteringInputModel.h"
#include "testsupport/ui/headless/fake_services.h"
#include "ui/core/grid/grid_model.h"

namespace clustertest {

struct InputEditor {
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope{fakes.services()};
  ui::GridModel grid;
  ClClusteringInputModel model{grid};
  InputEditor() { model.GroupingLibrary = QUILLGATHER_LIBRARY; }
};

}  // namespace clustertest
