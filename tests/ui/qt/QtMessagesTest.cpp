// QtMessagesTest.cpp: message boxes built from MsgBox flags, and the answers their buttons give.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "core/UserMessages.h"
#include "ui/qt/qt_messages.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace ui {
namespace {

using SB = QMessageBox::StandardButton;

// One int carries the button set, the icon and the default button. The default is a position among
// the buttons shown: kDefButton2 of Yes and No is No, kDefButton3 of Yes, No and Cancel is Cancel,
// and kDefButton3 of only two buttons lies past the end and falls back to Yes. An icon flag with
// no button flag still gives an OK button.
TEST(QtMessages, FlagsGiveButtonsIconAndDefault) {
  using namespace MsgBox;
  struct Row {
    const char* name;
    int flags;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
    SB defaultButton;
  } rows[] = {
      {"plain OK", kOk, SB::Ok, QMessageBox::NoIcon, SB::Ok},
      {"OK and Cancel with a warning", kOkCancel | kIconWarning, SB::Ok | SB::Cancel, QMessageBox::Warning, SB::Ok},
      {"Yes and No, No first", kYesNo | kIconQuestion | kDefButton2, SB::Yes | SB::No, QMessageBox::Question, SB::No},
      {"three buttons, Cancel first", kYesNoCancel | kIconError | kDefButton3, SB::Yes | SB::No | SB::Cancel,
       QMessageBox::Critical, SB::Cancel},
      {"information", kIconInformation, SB::Ok, QMessageBox::Information, SB::Ok},
      {"a third default of two buttons is the first", kYesNo | kDefButton3, SB::Yes | SB::No, QMessageBox::NoIcon,
       SB::Yes},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto box = makeMessageBox("Text", "Caption", r.flags);
    EXPECT_EQ(box->standardButtons(), r.buttons);
    EXPECT_EQ(box->icon(), r.icon);
    // Ends the test here if the box has no default button, before the next line asks the box about
    // it.
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->standardButton(box->defaultButton()), r.defaultButton);
  }
}

// A box closed without a button still has to give an answer that its caller knows: OK when that is
// the only button, No for Yes and No, and Cancel when there is one.
TEST(QtMessages, ShowsTheTextAsWrittenAndAnswersTheButtonPressed) {
  using namespace MsgBox;
  struct Row {
    const char* name;
    int flags;
    SB press;  // NoButton: the box is closed without a button
    int answer;
  } rows[] = {
      {"OK", kOk, SB::Ok, kIdOk},
      {"Cancel", kOkCancel, SB::Cancel, kIdCancel},
      {"Yes", kYesNo, SB::Yes, kIdYes},
      {"No", kYesNoCancel, SB::No, kIdNo},
      {"closed OK box", kOk, SB::NoButton, kIdOk},
      {"closed Yes/No box", kYesNo, SB::NoButton, kIdNo},
      {"closed three-button box", kYesNoCancel, SB::NoButton, kIdCancel},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    testing::FakeServices fakes;
    testing::FakeDialogRunner runner;
    ScopedServices scope(fakes.services(&runner));
    QString shownText;
    // Starts as AutoText so that PlainText can only have been read from the box. Under AutoText Qt
    // may take a text with angle brackets for markup, and "<A1>" could vanish from the message.
    Qt::TextFormat format = Qt::AutoText;
    runner.script([&](QDialog& d) {
      auto& box = static_cast<QMessageBox&>(d);
      shownText = box.text();
      format = box.textFormat();
      // The click finishes the box, which sets the result returned below. With NoButton nothing is
      // clicked, and the result stays as it was when the box was built.
      if (r.press != SB::NoButton) box.button(r.press)->click();
      return box.result();
    });
    QtMessages messages;
    EXPECT_EQ(messages.show("Sample <A1> & \xC2\xB5l", "Allotrace", r.flags), r.answer);
    // Must hold before calls[0] is read; it also shows that one message runs one dialog.
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0].title, "Allotrace");
    EXPECT_EQ(shownText, QString::fromUtf8("Sample <A1> & \xC2\xB5l"));
    EXPECT_EQ(format, Qt::PlainText);
  }
}

// A comma-joined list without spaces, as the panel editor's leave question names the changed
// markers, and a long path: the box must wrap them inside its width instead of cutting the end.
TEST(QtMessages, LongRunsWithoutSpacesWrapInsideTheBox) {
  const std::string markers =
      "D8S1179,D21S11,D7S820,CSF1PO,D3S1358,TH01,D13S317,D16S539,D2S1338,D19S433,vWA,TPOX,D18S51,AMEL,D5S818,FGA";
  const std::string rows[] = {
      "The markers(" + markers + ") of Project Panel 'Identifiler_v1' has been changed, save the changes to Current "
          "and call allele again ?",
      "Cannot open /home/labuser/plates/2026/run_0042/A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa for reading.",
  };
  for (const std::string& text : rows) {
    SCOPED_TRACE(text);
    auto box = makeMessageBox(text, "Confirm", MsgBox::kYesNoCancel | MsgBox::kIconWarning);
    // The label gets its final width from the layout when the box is shown, so measuring before
    // this would use the wrong width.
    box->show();
    // This is the object name Qt itself gives the text label inside a QMessageBox, so the lookup
    // depends on Qt keeping it.
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    // Wraps the text at the label's own width, with 100000 as a height that sets no limit. A run
    // with no place to break makes the rectangle wider than the label, which is the case the check
    // below catches.
    const QRect drawn = QFontMetrics(label->font())
                            .boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, label->text());
    EXPECT_LE(drawn.width(), label->width());
    EXPECT_LE(label->geometry().right(), box->width());
    // Only invisible break chances were added.
    EXPECT_EQ(box->text().remove(QChar(0x200B)), QString::fromStdString(text));
    box->hide();
  }
}

}  // namespace
}  // namespace ui
