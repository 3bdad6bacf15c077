// PanelSyncTest.cpp: the start-up panel download's results and their warnings.
#include <gtest/gtest.h>

#include "shell/headless/PanelSync.h"

namespace {

TEST(PanelSync, WarningPerResult) {
  struct Row {
    int result;
    const char* warning;  // null: none
  } rows[] = {
      {-3, "Synchronize panel failed!\nServer Fails to be connected."},
      {-2, "Synchronize panel failed!\nSome error occurred while panel insertion and deletion."},
      {-1, "Synchronize panel failed!\nNo valid panel received!"},
      {0, nullptr},
      {5, nullptr},
      {-4, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.result);
    const auto warning = SynchronizeWarning(row.result);
    EXPECT_EQ(warning.has_value(), row.warning != nullptr);
    if (row.warning && warning) {
      EXPECT_EQ(*warning, row.warning);
    }
  }
}

// The reason the synchronizer gives follows "No valid panel received!" as a sentence of its own.
TEST(PanelSync, TheReasonOfAnEmptyDownload) {
  struct Reasoned : ClPanelSynchronizer {
    int SynchronizePanels() override { return -1; }
    std::string FailureReason() const override { return "HTTP 500 from lab:8080: database down"; }
  } reasoned;
  ClPanelSynchronizer* old = SetPanelSynchronizer(&reasoned);
  const int result = SynchronizePanels();
  EXPECT_EQ(SynchronizeWarning(result, SynchronizeFailureReason()),
            "Synchronize panel failed!\nNo valid panel received!\nHTTP 500 from lab:8080: database down.");
  // So does the reason panels could not be written; the other warning keeps its words.
  EXPECT_EQ(SynchronizeWarning(-2, "cannot write 'KVPanel_A.xml': No space left on device"),
            "Synchronize panel failed!\nSome error occurred while panel insertion and deletion.\n"
            "Cannot write 'KVPanel_A.xml': No space left on device.");
  EXPECT_EQ(SynchronizeWarning(-3, "cannot connect"), "Synchronize panel failed!\nServer Fails to be connected.");
  SetPanelSynchronizer(old);
  EXPECT_EQ(SynchronizeFailureReason(), "");
}

TEST(PanelSync, DefaultConnectsNowhereAndWarnsOfNothing) {
  struct Fixed : ClPanelSynchronizer {
    int SynchronizePanels() override { return -3; }
  } fixed;
  EXPECT_FALSE(SynchronizeWarning(SynchronizePanels()));
  ClPanelSynchronizer* old = SetPanelSynchronizer(&fixed);
  EXPECT_EQ(SynchronizePanels(), -3);
  SetPanelSynchronizer(old);
  EXPECT_EQ(SynchronizePanels(), 0);
}

}  // namespace
