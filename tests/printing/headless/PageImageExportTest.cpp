// PageImageExportTest.cpp: page image names, the export loop's progress lines, cancel and
// failures, and the export dialog's format, naming and browse rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "core/UserMessages.h"
#include "printing/headless/ExportReportForm.h"
#include "printing/headless/PageImageExport.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

St_SaveReportToFileOption bySample(bool startByPage, int format = 0) {
  St_SaveReportToFileOption o;
  o.Path = "/out/Report.png";
  o.Format = format;
  o.Naming = 0;
  o.StartByPageNumber = startByPage;
  return o;
}

}  // namespace

TEST(PageImageExport, FileNames) {
  const std::vector<std::string> names = {"A", "A_01", "B"};
  const std::vector<std::string> gappy = {"A", ""};
  const std::vector<std::string> hostile = {"../../etc/x", "sub/dir"};
  St_SaveReportToFileOption byPage = bySample(false, 1);
  byPage.Naming = 1;
  St_SaveReportToFileOption emptyPath = byPage;
  emptyPath.Path = "";
  emptyPath.Format = 0;
  struct Row {
    const char* name;
    St_SaveReportToFileOption options;
    const std::vector<std::string>* pageNames;
    std::vector<std::string> files;  // pages 1, 2, 3
  };
  const Row rows[] = {
      {"by sample, start by page number", bySample(true), &names, {"Pg1_A.png", "Pg2_A_01.png", "Pg3_B.png"}},
      {"by sample", bySample(false), &names, {"A.png", "A_01.png", "B.png"}},
      {"by sample, JPEG", bySample(false, 1), &names, {"A.jpg", "A_01.jpg", "B.jpg"}},
      {"fewer names than pages", bySample(false), &gappy, {"A.png", "Report_Pg2.png", "Report_Pg3.png"}},
      {"no names at all", bySample(true), nullptr, {"Report_Pg1.png", "Report_Pg2.png", "Report_Pg3.png"}},
      {"by page, JPEG replaces the base's extension", byPage, &names, {"Report_Pg1.jpg", "Report_Pg2.jpg", "Report_Pg3.jpg"}},
      {"empty path", emptyPath, nullptr, {"_Pg1.png", "_Pg2.png", "_Pg3.png"}},
      {"separators in page names stay inside the folder", bySample(false), &hostile, {".._.._etc_x.png", "sub_dir.png", "Report_Pg3.png"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (int page = 1; page <= 3; ++page)
      EXPECT_EQ(PageImageFileName(row.options, page, row.pageNames), row.files[size_t(page - 1)]) << page;
  }
}

TEST(PageImageExport, PathParts) {
  EXPECT_EQ(FolderPart("/out/Report.png"), "/out/");
  EXPECT_EQ(FolderPart("Report.png"), "");
  EXPECT_EQ(FileNamePart("/out/Report.png"), "Report.png");
  EXPECT_EQ(ChangeFileExt("/out/Report.png", ".jpg"), "/out/Report.jpg");
  EXPECT_EQ(ChangeFileExt("/out.d/Report", ".jpg"), "/out.d/Report.jpg");
  EXPECT_EQ(ChangeFileExt("", ".png"), ".png");
  EXPECT_EQ(ChangeFileExt(".png", "_Pg1.png"), "_Pg1.png");
}

TEST(PageImageExport, SavesEveryPageWithProgress) {
  testsupport::TempDir dir;
  testsupport::FakeProgress progress;
  St_SaveReportToFileOption o = bySample(false);
  o.Path = dir / "Report.png";
  const std::string out = dir.Path() + "/";
  const std::vector<std::string> names = {"A", "B", "C", "D", "E"};
  std::vector<std::string> written;
  std::string summary = SavePageImages(o, 5, &names, &progress, [&](int page, const std::string& path, std::string& error) {
    written.push_back(path);
    if (page == 3) throw std::runtime_error("disk full");
    if (page == 4) error = "cannot replace '" + path + "': Permission denied";
    return page != 2 && page != 4;
  });
  EXPECT_EQ(written, (std::vector<std::string>{out + "A.png", out + "B.png", out + "C.png", out + "D.png", out + "E.png"}));
  EXPECT_EQ(summary, "2 image files have been saved. 3 failed.");
  EXPECT_EQ(progress.title, "Export Report to Images");
  EXPECT_TRUE(progress.cancelable);
  // A failure says why when the saving knows it.
  EXPECT_EQ(progress.lines,
            (std::vector<std::string>{"Saving images to " + out, "Image 1: A.png...Completed.", "Image 2: B.png...Failed.",
                                      "Image 3: C.png...Failed: disk full.",
                                      "Image 4: D.png...Failed: cannot replace '" + out + "D.png': Permission denied.",
                                      "Image 5: E.png...Completed.", summary}));
  // Positions: saved so far x 100 / pages, then 100 for the summary.
  EXPECT_EQ(progress.positions, (std::vector<int>{0, 0, 20, 20, 20, 20, 100}));
  EXPECT_TRUE(progress.elapsedShown);
  EXPECT_TRUE(progress.closed);
  EXPECT_TRUE(progress.finished);
}

TEST(PageImageExport, CancelAfterPageTwoFinishesThatPageAndSavesNoMore) {
  testsupport::TempDir dir;
  testsupport::FakeProgress progress;
  progress.cancelAfterLines = 3;  // the folder line and two image lines
  int saves = 0;
  St_SaveReportToFileOption o = bySample(false);
  o.Path = dir / "Report.png";
  std::string summary = SavePageImages(o, 5, nullptr, &progress, [&](int, const std::string&, std::string&) {
    ++saves;
    return true;
  });
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(summary, "2 image files have been saved.");
  ASSERT_EQ(progress.lines.size(), 4u);
  const std::string& last = progress.lines[2];
  EXPECT_EQ(last, "Image 2: Report_Pg2.png...Completed....\nUser canceled");
  EXPECT_EQ(progress.lines.back(), summary);
}

// A folder typed in the export dialog that does not exist: the user is offered to create it;
// declined, no page is tried and the folder line says why; a file where the folder should be
// cannot be created over.
TEST(PageImageExport, AMissingFolderIsOfferedForCreation) {
  namespace fs = std::filesystem;
  testsupport::TempDir dir;
  testsupport::WriteText(dir / "plain", "a file");
  const struct {
    const char* name;
    std::string folder;
    int answer;  // to the question, 0 when none is asked
    std::string question;
    std::string folderLine;
    int saves;
  } rows[] = {
      {"declined", dir / "missing/deeper", MsgBox::kIdNo, dir / "missing/deeper" + ": no such folder.\nCreate it?",
       "Saving images to " + dir / "missing/deeper/" + "...Failed: " + dir / "missing/deeper" + ": no such folder.", 0},
      {"created", dir / "made/deeper", MsgBox::kIdYes, dir / "made/deeper" + ": no such folder.\nCreate it?",
       "Saving images to " + dir / "made/deeper/", 3},
      {"a file in its place", dir / "plain", 0, "",
       "Saving images to " + dir / "plain/" + "...Failed: " + dir / "plain" + ": not a folder.", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ui::testing::FakeMessages messages;
    ui::Services services;
    services.messages = &messages;
    ui::ScopedServices scope(services);
    if (row.answer) messages.answer(row.answer);
    testsupport::FakeProgress progress;
    St_SaveReportToFileOption o = bySample(false);
    o.Path = row.folder + "/Report.png";
    int saves = 0;
    const std::string summary = SavePageImages(o, 3, nullptr, &progress, [&](int, const std::string& path, std::string&) {
      ++saves;
      testsupport::WriteText(path, "png");
      return true;
    });
    ASSERT_EQ(messages.calls.size(), row.answer ? 1u : 0u);
    if (row.answer) {
      EXPECT_EQ(messages.calls[0].text, row.question);
      EXPECT_EQ(messages.calls[0].caption, "Confirm");
      EXPECT_EQ(messages.calls[0].flags, MsgBox::kYesNo | MsgBox::kIconQuestion);
    }
    EXPECT_EQ(saves, row.saves);
    ASSERT_FALSE(progress.lines.empty());
    EXPECT_EQ(progress.lines.front(), row.folderLine);
    EXPECT_EQ(summary, row.saves ? "3 image files have been saved." : "0 image files have been saved. 3 failed.");
    EXPECT_EQ(fs::is_directory(row.folder), row.answer == MsgBox::kIdYes);
  }
}

TEST(ExportReportForm, LoadAndRules) {
  St_SaveReportToFileOption o;
  o.Path = "/data/runs/Report.png";
  o.Format = 0;
  o.Naming = 0;
  ExportReportForm f;
  LoadExportReport(f, o);
  EXPECT_EQ(f.Directory, "/data/runs/");
  EXPECT_TRUE(f.StartByPageEnabled);
  EXPECT_EQ(f.SampleCaption, "Named by sample name");
  ChooseExportFormat(f, 1);
  EXPECT_EQ(f.Path, "/data/runs/Report.jpg");
  EXPECT_EQ(f.Directory, "/data/runs/");
  ChooseExportNaming(f, false);
  EXPECT_EQ(f.Directory, "/data/runs/Report.jpg");
  EXPECT_FALSE(f.StartByPageEnabled);
  ChooseExportFormat(f, 0);
  EXPECT_EQ(f.Directory, "/data/runs/Report.png");
  TakeExportFile(f, "/tmp/pages/plate.png");
  EXPECT_EQ(f.Directory, "/tmp/pages/plate.png");
  ChooseExportNaming(f, true);
  TakeExportFolder(f, "/media/usb");
  EXPECT_EQ(f.Directory, "/media/usb/");
  EXPECT_EQ(f.Path, "/media/usb/plate.png");
  f.StartByPage = true;
  St_SaveReportToFileOption out;
  StoreExportReport(f, out);
  EXPECT_EQ(out.Path, "/media/usb/plate.png");
  EXPECT_EQ(out.Format, 0);
  EXPECT_EQ(out.Naming, 0);
  EXPECT_TRUE(out.StartByPageNumber);
}

TEST(ExportReportForm, LoadingGivesThePathTheFormatsExtension) {
  St_SaveReportToFileOption o;
  o.Format = 1;
  o.Naming = 1;
  ExportReportForm f;
  LoadExportReport(f, o);
  EXPECT_EQ(f.Path, ".jpg");
  EXPECT_EQ(f.Directory, ".jpg");
  EXPECT_FALSE(f.BySample);
}

TEST(ExportReportForm, CalibrationChartsWording) {
  struct Row {
    const char* context;
    const char* caption;
    int shift;
    bool startByPageVisible;
  };
  const Row rows[] = {{"", "Named by sample name", 0, true}, {"CalibrationCharts", "Name by Project", 4, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.context);
    St_SaveReportToFileOption o;
    o.Context = row.context;
    ExportReportForm f;
    LoadExportReport(f, o);
    EXPECT_EQ(f.SampleCaption, row.caption);
    EXPECT_EQ(f.RadioShift, row.shift);
    EXPECT_EQ(f.StartByPageVisible, row.startByPageVisible);
  }
}

TEST(PageImageExport, EveryPageGetsAFileOfItsOwn) {
  St_SaveReportToFileOption byPageNumber = bySample(false);
  byPageNumber.StartByPageNumber = true;
  struct Row {
    const char* name;
    St_SaveReportToFileOption options;
    std::vector<std::string> pageNames;
    std::vector<std::string> files;
  };
  const Row rows[] = {
      {"a sample met again in the next dye group", bySample(false), {"S1", "S2", "S1", "S2"},
       {"S1.png", "S2.png", "S1_2.png", "S2_2.png"}},
      {"letter case alone does not make a name", bySample(false), {"a01", "A01", "A01_2"},
       {"a01.png", "A01_2.png", "A01_2_2.png"}},
      {"separators replaced onto another name", bySample(false), {"x/y", "x_y"}, {"x_y.png", "x_y_2.png"}},
      {"a page name that looks like a page-numbered one", bySample(false), {"Report_Pg2", ""},
       {"Report_Pg2.png", "Report_Pg2_2.png"}},
      {"page numbers in front already tell them apart", byPageNumber, {"S1", "S1"}, {"Pg1_S1.png", "Pg2_S1.png"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PageImageFileNames(row.options, int(row.files.size()), &row.pageNames), row.files);
  }
  // The export saves under those names.
  testsupport::TempDir dir;
  std::vector<std::string> written;
  const std::vector<std::string> again = {"S1", "S1"};
  St_SaveReportToFileOption o = bySample(false);
  o.Path = dir / "Report.png";
  SavePageImages(o, 2, &again, nullptr, [&](int, const std::string& path, std::string&) {
    written.push_back(path);
    return true;
  });
  EXPECT_EQ(written, (std::vector<std::string>{dir / "S1.png", dir / "S1_2.png"}));
}

TEST(ExportReportForm, TypedDirectoryAndItsRefusal) {
  struct Row {
    const char* name;
    bool bySample;
    const char* typed;
    const char* path;   // the working path afterwards
    bool refused;
  };
  const Row rows[] = {
      {"by sample: a folder", true, "/data/out", "/data/out/Report.png", false},
      {"by sample: a folder with its slash", true, "/data/out/", "/data/out/Report.png", false},
      {"by sample: empty", true, "", "Report.png", true},
      {"by sample: blanks only", true, "   ", "   /Report.png", true},
      {"by page: a file", false, "/data/out/plate.png", "/data/out/plate.png", false},
      {"by page: a folder without a file name", false, "/data/out/", "/data/out/", true},
      {"by page: empty", false, "", "", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_SaveReportToFileOption o;
    o.Path = "/runs/Report.png";
    o.Naming = row.bySample ? 0 : 1;
    ExportReportForm f;
    LoadExportReport(f, o);
    TypeExportDirectory(f, row.typed);
    EXPECT_EQ(f.Directory, row.typed);
    EXPECT_EQ(f.Path, row.path);
    EXPECT_EQ(!ExportDirectoryProblem(f).empty(), row.refused);
  }
}

TEST(ExportReportForm, ProposedPaths) {
  EXPECT_EQ(ProposedExportPath("/runs/plate9", "plate9", 0), "/runs/plate9/plate9.png");
  EXPECT_EQ(ProposedExportPath("/runs/plate9/", "plate9", 1), "/runs/plate9/plate9.jpg");
  EXPECT_EQ(ProposedExportPath("/home/u/Documents", "", 0), "/home/u/Documents/Report.png");
}
