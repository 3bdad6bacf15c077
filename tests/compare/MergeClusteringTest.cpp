// MergeClusteringTest.cpp: the clustering window on a merge of the AFLP project with itself:
// every run sits next to its copies in the dendrogram.
#include <gtest/gtest.h>

#include "clustering/AflpProject.h"
#include "clustering/TdlgAFLPCluster.h"
#include "compare/headless/ClMergeProjAnalysis.h"
#include "model/ClSample.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

TEST(MergeClustering, AProjectMergedWithItselfPairsEachRunWithItsCopies) {
  aflp::Project* shared = aflp::SharedProject();
  ASSERT_NE(shared, nullptr);
  testsupport::TempDir dir;
  const std::string path = dir / "aflp.KVF";
  ASSERT_TRUE(shared->project.SaveToFile(path, nullptr));
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope(fakes.services(&runner));

  ClMergeProjAnalysis merge;
  ASSERT_TRUE(merge.OpenProjects({path, path}));
  merge.SetMergedPanelName();
  merge.BuildMergedPanel();
  const int n = merge.Samples.GetCount();
  ASSERT_EQ(n, 2 * shared->project.Samples.GetCount());

  std::vector<std::string> leaves;
  int leafCount = 0;
  runner.script([&](QDialog& d) {
    auto& w = dynamic_cast<TdlgAFLPCluster&>(d);
    const ClAFLPClusterAnalysis& a = w.Analysis();
    leafCount = a.LeafCount();
    for (int32_t index : a.LeafOrder) leaves.push_back(a.UsedSamples[size_t(index)]->GetFileName());
    return int(QDialog::Rejected);
  });
  EXPECT_TRUE(TdlgAFLPCluster::ExecuteForMerge(nullptr, &merge.Samples));
  ASSERT_EQ(leafCount, n);
  // Each run is in the project twice (its copy from another folder) and the project twice in
  // the merge: four leaves of one file name, side by side.
  ASSERT_EQ(leaves.size() % 4, 0u);
  for (size_t k = 0; k < leaves.size(); k += 4)
    for (size_t j = 1; j < 4; ++j) EXPECT_EQ(leaves[k + j], leaves[k]) << "leaf " << k + j;
}
