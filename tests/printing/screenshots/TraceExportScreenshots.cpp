// TraceExportScreenshots.cpp: review pictures of the trace data and electropherogram export
// dialogs and of the file conversion window after an (X, Y) load with its progress window.
#include <gtest/gtest.h>

#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>

#include "model/ClSampleArray.h"
#include "printing/TDlgOutputTraceData.h"
#include "printing/TDlgOutputTraceGraph.h"
#include "printing/TFormFileTranProcess.h"
#include "printing/TFormFileTransfer.h"
#include "printing/headless/TraceSamples.h"
#include "printing/headless/TransferFiles.h"
#include "testsupport/TestSupport.h"
#include "testsupport/ui/headless/fake_services.h"
#include "testsupport/ui/screenshot.h"

using ui::testing::isNonBlankPng;
using ui::testing::shot;

namespace {

// Takes pictures of the two trace export dialogs and of the file conversion window with its
// progress window. The dialogs are fed sample arrays built in memory, one sample of each marked as
// failed, while the conversion test writes real text files to the temporary folder and loads them
// through the form's own button, with the fake file service answering the open dialog.
class TraceExportShots : public ::testing::Test {
 protected:
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope{fakes.services()};
  testsupport::TempDir dir;
};

}  // namespace

TEST_F(TraceExportShots, TraceDataDialogPages) {
  ClSampleArray array;
  printtest::FillArray(array, 12, 5, 5, "/data/runs/plate 7");
  array.GetAt(3)->SetFailure("bad", true);
  TDlgOutputTraceData dialog(nullptr, &array, 1);
  const char* names[] = {"printing/trace_data_text", "printing/trace_data_scf", "printing/trace_data_kv1"};
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(names[page]);
    dialog.pgOutput->setCurrentIndex(page);
    if (page == 0) dialog.FormShow();
    // Selects the page again because FormShow has run in between on the first round, so the
    // picture matches its name whichever page that call leaves open.
    dialog.pgOutput->setCurrentIndex(page);
    EXPECT_TRUE(isNonBlankPng(shot(dialog, names[page])));
  }
}

TEST_F(TraceExportShots, ElectropherogramDialog) {
  ClSampleArray array;
  printtest::FillArray(array, 12, 5, 5, "/data/runs/plate 7");
  array.GetAt(2)->SetFailure("bad", true);
  TDlgOutputTraceGraph dialog(nullptr, &array, nullptr);
  EXPECT_TRUE(isNonBlankPng(shot(dialog, "printing/electropherogram_export")));
}

TEST_F(TraceExportShots, FileConversionAfterAnXyLoad) {
  std::vector<std::string> files;
  for (int f = 0; f < 3; ++f) {
    const std::string path = dir / ("melt" + std::to_string(f + 1) + ".txt");
    // The start of X moves by one per file: 80 points at steps of 0.5 run from 40 to 79.5 in the
    // first and from 42 to 81.5 in the third.
    testsupport::WriteText(path, printtest::XyText(18, 3, 80, 40 + f));
    files.push_back(path);
  }
  // The answer has to be in place before the click, which runs the load handler before it returns.
  fakes.files.answerOpen(files);
  TFormFileTransfer form(nullptr);
  form.btnLoadFileXY->click();
  // isHidden looks at the list's own state, so it works although the form has not been shown;
  // isVisible would be false here.
  ASSERT_FALSE(form.lvSampleList->isHidden());
  EXPECT_TRUE(isNonBlankPng(shot(*form.ProcessForm(), "printing/file_conversion_progress")));
  EXPECT_TRUE(isNonBlankPng(shot(form, "printing/file_conversion_xy", 900, 560)));
}
