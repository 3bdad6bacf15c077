// TemplatePageWidgetTest.cpp: the "Template" page's widgets wired to its model: clicks on the
// template list, the radio buttons, Save and Delete, and the checks' messages with the focus.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/AppFolders.h"
#include "model/ClProject.h"
#include "panels/ClPanelManager.h"
#include "panels/ClSizeManager.h"
#include "shell/TTemplateOptionsFrame.h"
#include "shell/ShellTestSupport.h"

namespace {

class TemplatePageWidgetTest : public shelltest::ShellFixture {
 protected:
  TemplatePageWidgetTest() {
    ClSizeManager::LoadLibraries();
    ClPanelManager::LoadLibraries();
    project.Samples.DyeCount = 5;
    project.SetTemplateName("Project's own");
    edited.Assign(project);
  }
  void WriteTemplates(const std::string& text) {
    AppFolders::EnsureFolder(AppFolders::DataHome());
    testsupport::WriteText(GetRunTemplatesPath(), text);
  }
  static void ClickList(TTemplateOptionsFrame& page, QPoint at) {
    QTest::mouseClick(page.lstTemplate->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }

  ClProject project;
  St_ProjectSettings edited;
};

TEST_F(TemplatePageWidgetTest, AClickOnAnEmptyListShowsNoneNoneBlue) {
  WriteTemplates("[Default]\r\nStdColor=2\r\n[LastTemplate]\r\nStdColor=3\r\n");
  TTemplateOptionsFrame page(nullptr, project, edited);
  page.resize(570, 255);
  page.show();
  EXPECT_TRUE(page.rdoDefault->isChecked());
  EXPECT_FALSE(page.edTemplateName->isEnabled());
  EXPECT_EQ(page.edTemplateName->text(), "Project's own");
  EXPECT_EQ(page.lstTemplate->count(), 0);
  ClickList(page, {10, 10});
  EXPECT_TRUE(page.rdoTemplate->isChecked());
  EXPECT_TRUE(page.edTemplateName->isEnabled());
  EXPECT_EQ(page.edTemplateName->text(), "");
  EXPECT_EQ(page.cbPanels->currentText(), "NONE");
  EXPECT_EQ(page.cbSizeStds->currentText(), "NONE");
  EXPECT_EQ(page.cbStdColor->currentText(), "Blue");
  EXPECT_FALSE(page.btnDelete->isEnabled());
  page.rdoDefault->click();
  EXPECT_EQ(page.edTemplateName->text(), "Project's own");
  EXPECT_FALSE(page.edTemplateName->isEnabled());
}

TEST_F(TemplatePageWidgetTest, ClickingATemplateLoadsItSaveAndDeleteRefillTheList) {
  WriteTemplates("[Default]\r\n[B]\r\nPanelType=Identifiler_v1\r\nSizeType=GS500 LIZ\r\nStdColor=4\r\n"
                 "[a]\r\nStdColor=1\r\n[A]\r\nStdColor=2\r\n");
  TTemplateOptionsFrame page(nullptr, project, edited);
  page.resize(570, 255);
  page.show();
  ASSERT_EQ(page.lstTemplate->count(), 3);
  EXPECT_EQ(page.lstTemplate->item(0)->text(), "A");
  EXPECT_EQ(page.lstTemplate->item(1)->text(), "B");
  EXPECT_EQ(page.lstTemplate->item(2)->text(), "a");

  ClickList(page, page.lstTemplate->visualItemRect(page.lstTemplate->item(1)).center());
  EXPECT_TRUE(page.rdoTemplate->isChecked());
  EXPECT_EQ(page.edTemplateName->text(), "B");
  EXPECT_EQ(page.cbPanels->currentText(), "Identifiler_v1");
  EXPECT_EQ(page.cbSizeStds->currentText(), "GS500 LIZ");
  EXPECT_EQ(page.cbStdColor->currentText(), "Orange");
  EXPECT_TRUE(page.btnDelete->isEnabled());
  EXPECT_EQ(edited.GetTemplateName(), "B");

  page.edTemplateName->setText("C new");
  page.btnSaveTemplate->click();
  ASSERT_EQ(page.lstTemplate->count(), 4);
  EXPECT_EQ(page.lstTemplate->currentItem()->text(), "C new");
  EXPECT_TRUE(fakes.messages.calls.empty());

  // Deleting "C new" selects the template that takes its place.
  page.btnDelete->click();
  ASSERT_EQ(page.lstTemplate->count(), 3);
  EXPECT_EQ(page.lstTemplate->currentItem()->text(), "a");
  EXPECT_EQ(page.edTemplateName->text(), "a");
}

TEST_F(TemplatePageWidgetTest, ARefusedNameShowsItsMessageAndTakesTheFocus) {
  WriteTemplates("[Default]\r\n[Only]\r\n");
  TTemplateOptionsFrame page(nullptr, project, edited);
  page.resize(570, 255);
  page.show();
  page.rdoTemplate->click();
  page.edTemplateName->setText("");
  page.cbStdColor->setFocus();
  EXPECT_FALSE(page.CanChangePage());
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Please complete the template name!");
  EXPECT_EQ(page.focusWidget(), page.edTemplateName);
  page.edTemplateName->setText("name = value");
  page.btnSaveTemplate->click();
  ASSERT_EQ(fakes.messages.calls.size(), 2u);
  EXPECT_EQ(fakes.messages.calls[1].text, "A template name may not contain \"[\", \"]\", \"=\" or line breaks.");
  EXPECT_EQ(page.lstTemplate->count(), 1);
}

// The page shows the line while the adjusted own copy is chosen, and drops it for another panel.
TEST_F(TemplatePageWidgetTest, AnAdjustedOwnPanelShowsItsLine) {
  const ClPanel* library = ClPanelManager::FindPanel("Identifiler_v1");
  ASSERT_NE(library, nullptr);
  ClPanel moved(*library);
  moved.Loci.GetAt(0)->LowerBoundary += 0.5f;
  project.SetPanel(&moved);
  edited.Assign(project);
  TTemplateOptionsFrame page(nullptr, project, edited);
  page.resize(570, 255);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  ASSERT_EQ(page.cbPanels->currentText(), "Identifiler_v1");
  EXPECT_TRUE(page.lbOwnPanel->isVisible());
  EXPECT_EQ(page.lbOwnPanel->text(), "The project keeps its own adjusted copy of Identifiler_v1");
  page.cbPanels->setFocus();
  QTest::keyClick(page.cbPanels, Qt::Key_Down);
  ASSERT_NE(page.cbPanels->currentText(), "Identifiler_v1");
  EXPECT_FALSE(page.lbOwnPanel->isVisible());
  QTest::keyClick(page.cbPanels, Qt::Key_Up);
  EXPECT_TRUE(page.lbOwnPanel->isVisible());
}

}  // namespace
