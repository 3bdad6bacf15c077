// DialogsTest.cpp: the help window, the project comments editor and the about box, answered by
// the fake dialog runner; the about box's addresses from the settings, and the cover picture a
// JPEG beside the program replaces.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBrowser>

#include <filesystem>

#include "core/AppFolders.h"
#include "model/ClProject.h"
#include "shell/TAboutBox.h"
#include "shell/TDlgShowHelp.h"
#include "shell/TProgramCover.h"
#include "shell/headless/ProgramFiles.h"
#include "shell/TProjectCommentsDlg.h"
#include "shell/ShellTestSupport.h"
#include "ui/forms/HelpPages.h"

namespace {

using DialogsTest = shelltest::ShellFixture;

TEST_F(DialogsTest, HelpPagesShowInTheHelpWindowAndWriteNoFile) {
  ClHelpWindowPresenter window;
  // The help presenter is a process-wide pointer to an object on this stack, so the old one is put
  // back before the test ends.
  ClHelpPresenter* old = SetHelpPresenter(&window);
  QString title, body;
  QSize size;
  // The flag starts at the wrong value on purpose: if the script never ran, the last check on it
  // would fail.
  bool followsLinks = true;
  runner.script([&](QDialog& d) {
    auto& help = static_cast<TDlgShowHelp&>(d);
    title = help.windowTitle();
    body = help.CppWebBrowser1->toPlainText();
    size = help.size();
    followsLinks = help.CppWebBrowser1->openLinks() || help.CppWebBrowser1->openExternalLinks();
    return int(QDialog::Accepted);
  });
  // The middle row has an empty key and is left out together with its text. The other two carry
  // markup: the bold tag has to be read as HTML, since the plain text shows the words without it,
  // and the link must not lead anywhere.
  ShowHelpList("Hot Keys", {"Ctrl+C", "", "Del"}, {"copy the <b>report</b>", "not shown", "<a href='file:///etc/passwd'>delete</a>"}, 3);
  SetHelpPresenter(old);
  ASSERT_EQ(runner.calls.size(), 1u);
  EXPECT_EQ(runner.calls[0].objectName, "DlgShowHelp");
  EXPECT_EQ(title, "Hot Keys");
  EXPECT_EQ(size, QSize(573, 359));
  EXPECT_TRUE(body.contains("Ctrl+C:"));
  EXPECT_TRUE(body.contains("copy the report"));
  EXPECT_FALSE(body.contains("not shown"));
  EXPECT_FALSE(followsLinks);
  for (const std::string& folder : {AppFolders::ProgramFolder(), AppFolders::DataHome(), std::string(".")})
    EXPECT_FALSE(std::filesystem::exists(folder + "/tmp.htm")) << folder;
}

TEST_F(DialogsTest, ProjectCommentsAreWrittenBackOnlyWithOk) {
  ClProject project;
  // Execute gets nothing but the comment text, so the dialog reaches the project's modified flag
  // through the current project.
  SetCurrentProject(&project);
  project.Comments = "first run";
  struct Row {
    const char* name;
    bool ok;
    const char* typed;
    const char* after;
    bool modified;
  } rows[] = {
      {"Cancel changes nothing", false, "edited", "first run", false},
      {"Ok writes back and marks the project", true, "first run\nsecond run", "first run\nsecond run", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    project.IsModified = false;
    QString shown;
    runner.script([&](QDialog& d) {
      auto& dialog = static_cast<TProjectCommentsDlg&>(d);
      shown = dialog.memComments->toPlainText();
      dialog.memComments->setPlainText(row.typed);
      return int(row.ok ? QDialog::Accepted : QDialog::Rejected);
    });
    TProjectCommentsDlg dialog;
    // The old text is copied because Execute writes into the project's own string, and the shown
    // text is compared afterwards.
    const std::string before = project.Comments;
    EXPECT_EQ(dialog.Execute(project.Comments), row.ok);
    EXPECT_EQ(shown.toStdString(), before);
    EXPECT_EQ(project.Comments, row.after);
    EXPECT_EQ(project.IsModified, row.modified);
  }
  EXPECT_EQ(runner.calls.back().title, "Project Comments");
  // The project lives on this stack, so the global pointer to it must be cleared before it goes.
  SetCurrentProject(nullptr);
}

TEST_F(DialogsTest, AboutBoxDisablesItsOwnerWhileOpen) {
  QWidget owner;
  owner.show();
  // Both start at the opposite of what is expected, so the values must really have been read while
  // the box was open.
  bool ownerEnabledMeanwhile = true, boxEnabled = false;
  QString version, time, support;
  runner.script([&](QDialog& d) {
    auto& box = static_cast<TAboutBox&>(d);
    ownerEnabledMeanwhile = owner.isEnabled();
    boxEnabled = box.isEnabled();
    version = box.lbVersion->text();
    time = box.Label8->text();
    support = box.lbSupport->text();
    return int(QDialog::Accepted);
  });
  ShowAboutBox(&owner);
  ASSERT_EQ(runner.calls.size(), 1u);
  EXPECT_EQ(runner.calls[0].title, "About Allotrace");
  EXPECT_FALSE(ownerEnabledMeanwhile);
  EXPECT_TRUE(boxEnabled);
  EXPECT_TRUE(owner.isEnabled());
  EXPECT_EQ(version, "Version 1.2.6");
  EXPECT_TRUE(time.startsWith("Time:")) << time.toStdString();
  // "Time:" alone has 5 characters, so a longer text proves that a value follows it.
  EXPECT_GT(time.size(), 10);
  EXPECT_TRUE(support.contains("mailto:"));
}

// The support mail and web addresses the about box links are the settings "SupportMail" and
// "WebSite" of section "About".
TEST_F(DialogsTest, AboutBoxLinksTheAddressesOfItsSettings) {
  // The settings are shared with the other tests, so the old values are read here and written back
  // once the box has been answered.
  const std::string mail = FragConfig.ReadString("About", "SupportMail", "");
  const std::string web = FragConfig.ReadString("About", "WebSite", "");
  FragConfig.WriteString("About", "SupportMail", "help@lab.example");
  FragConfig.WriteString("About", "WebSite", "https://lab.example/allotrace/");
  QString support, site;
  runner.script([&](QDialog& d) {
    auto& box = static_cast<TAboutBox&>(d);
    support = box.lbSupport->text();
    site = box.lbWeb->text();
    return int(QDialog::Accepted);
  });
  QWidget owner;
  ShowAboutBox(&owner);
  FragConfig.WriteString("About", "SupportMail", mail);
  FragConfig.WriteString("About", "WebSite", web);
  // Each address appears twice, as the link's target and as its visible text. The mail target gets
  // "mailto:" in front, and the web address is used as it stands.
  EXPECT_TRUE(support.contains("href=\"mailto:help@lab.example\"")) << support.toStdString();
  EXPECT_TRUE(support.contains(">help@lab.example</a>")) << support.toStdString();
  EXPECT_TRUE(site.contains("href=\"https://lab.example/allotrace/\"")) << site.toStdString();
  EXPECT_TRUE(site.contains(">https://lab.example/allotrace/</a>")) << site.toStdString();
}

// A JPEG named like the program with the suffix ".cvp", beside it, replaces the built-in cover
// picture; without one the built-in picture stays.
TEST_F(DialogsTest, AJpegBesideTheProgramReplacesTheCoverPicture) {
  // No program file has to exist at this path: its folder and name are enough to find the picture.
  const std::string program = home.Home() + "/allotrace";
  ASSERT_EQ(CoverPicturePath(program), home.Home() + "/allotrace.cvp");
  // The picture has the same proportions as the 80 by 60 cover below, so scaling it does not
  // distort it.
  QImage red(40, 30, QImage::Format_RGB32);
  red.fill(QColor(200, 0, 0));
  struct Row {
    const char* name;
    bool jpeg;
  } rows[] = {{"no picture beside the program", false}, {"a JPEG beside the program", true}};
  TProgramCover::SetProgramPath(program);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.jpeg) {
      // The format is named because the suffix ".cvp" does not tell Qt which one to write.
      ASSERT_TRUE(red.save(QString::fromStdString(CoverPicturePath(program)), "JPG"));
    }
    // The picture is kept between covers, so without this the second row would still see the first
    // row's missing file.
    TProgramCover::ResetCache();
    TProgramCover cover;
    cover.resize(80, 60);
    cover.UseCachedPicture();
    EXPECT_EQ(cover.Picture().isNull(), !row.jpeg);
    if (row.jpeg) {
      EXPECT_EQ(cover.Picture().size(), QSize(40, 30));
    }
    // The point (40, 30) is the middle of the 80 by 60 cover.
    const QColor middle = cover.grab().toImage().pixelColor(40, 30);
    // JPEG does not keep colours exactly and the picture may be scaled, so the test allows a range
    // around (200, 0, 0).
    const bool isRed = middle.red() > 150 && middle.green() < 50 && middle.blue() < 50;
    EXPECT_EQ(isRed, row.jpeg) << middle.name().toStdString();
  }
  // The path and the cached picture outlast the cover, and later tests must not be shown the red
  // one.
  TProgramCover::SetProgramPath("");
  TProgramCover::ResetCache();
}

}  // namespace
