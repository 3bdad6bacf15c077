// EditorDialogShots.cpp: review pictures of the editor dialogs of the allele page: "Edit Allele"
// with and without its label list dropped, and "Allele Editor" for an edit and an insertion.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>

#include "alleles/TDlgAlleleEditor.h"
#include "alleles/TDlgBinEditor.h"
#include "alleles/headless/BinEditorForm.h"
#include "alleles/headless/EditorPanelFixture.h"
#include "testsupport/ui/screenshot.h"

namespace {

TEST(EditorDialogShots, EditAlleleWithItsListDropped) {
  ClPanel panel;
  editorfixture::AddMarker(panel, "D8S1179", 0, {150, 152, 154});
  const St_AllelePeak peak = editorfixture::Peak("D8S1179", "", 151.3f);
  TDlgAlleleEditor dialog;
  dialog.Load(peak, &panel, false);
  EXPECT_TRUE(ui::testing::isNonBlankPng(ui::testing::shot(dialog, "alleles/edit_allele")));

  dialog.show();
  QApplication::setActiveWindow(&dialog);
  dialog.cbLabels->showPopup();
  QWidget* popup = dialog.cbLabels->view()->window();
  ASSERT_TRUE(popup->isVisible());
  // The dialog with the list laid over it where it opened, on a canvas that holds both.
  const QImage form = dialog.grab().toImage();
  const QImage list = popup->grab().toImage();
  const QPoint at = dialog.mapFromGlobal(popup->pos());
  const int h = std::max(form.height(), at.y() + list.height());
  QImage composite(form.width(), h, QImage::Format_RGB32);
  composite.fill(Qt::white);
  {
    QPainter p(&composite);
    p.drawImage(0, 0, form);
    p.drawImage(at, list);
  }
  dialog.cbLabels->hidePopup();
  EXPECT_TRUE(ui::testing::isNonBlankPng(ui::testing::shotImage(composite, "alleles/edit_allele_dropped")));
}

TEST(EditorDialogShots, AlleleEditorForAnEditAndAnInsertion) {
  editorfixture::EditorPanel p;
  TDlgBinEditor edit(nullptr, &p.panel);
  edit.ShowForm(BinEditorForm::forEdit(p.panel, *p.B->GetAt(0)));
  EXPECT_TRUE(ui::testing::isNonBlankPng(ui::testing::shot(edit, "alleles/allele_editor_edit")));
  TDlgBinEditor insert(nullptr, &p.panel);
  insert.ShowForm(BinEditorForm::forInsert(p.panel, 140.0f, 0.5f, 0.5f, 0));
  EXPECT_TRUE(ui::testing::isNonBlankPng(ui::testing::shot(insert, "alleles/allele_editor_insert")));
}

}  // namespace
