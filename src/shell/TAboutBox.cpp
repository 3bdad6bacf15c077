// TAboutBox.cpp: the about box.
#include "shell/TAboutBox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "shell/TProgramCover.h"
#include "shell/headless/ProgramTexts.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

namespace {

// Makes a label holding a single blue link. The label is the connection's context object, so the
// handler goes away with it, and the parent owns the label.
QLabel* LinkLabel(const QString& text, const QString& url, QWidget* parent) {
  auto* label = new QLabel(parent);
  // Both parts are escaped because they go into markup: a quote in the address would otherwise end
  // the href attribute, and "a&b" has to be written as "a&amp;b".
  label->setText("<a href=\"" + url.toHtmlEscaped() + "\" style=\"color:#0000ff\">" + text.toHtmlEscaped() + "</a>");
  label->setTextFormat(Qt::RichText);
  label->setCursor(Qt::PointingHandCursor);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  // Opened by the desktop's mail program or browser, never by this program.
  QObject::connect(label, &QLabel::linkActivated, label, [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
  return label;
}

QFrame* Framed(QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setFrameShadow(QFrame::Sunken);
  return frame;
}

}  // namespace

// Builds the whole box in one pass: cover and texts side by side, the legal notice beneath them,
// then the button. The texts are computed here once, so an open box does not follow later changes
// of the file.
TAboutBox::TAboutBox(const std::string& programFile) : QDialog(nullptr) {
  setObjectName("AboutBox");
  setWindowTitle("About Allotrace");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // The box is a top-level window without a parent; with this off, closing it never counts as
  // closing the program's last window.
  setAttribute(Qt::WA_QuitOnClose, false);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  QFrame* left = Framed(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(2, 2, 2, 2);
  Cover = new TProgramCover(left);
  Cover->setFixedSize(234, 138);
  leftLayout->addWidget(Cover);
  QFrame* right = Framed(this);
  auto* rightLayout = new QVBoxLayout(right);
  lbProduct = new QLabel("Allotrace", right);
  QFont product = lbProduct->font();
  product.setPointSize(product.pointSize() + 6);
  product.setBold(true);
  lbProduct->setFont(product);
  lbVersion = new QLabel(ui::toQString(AboutVersionText()), right);
  lbVersion->setObjectName("lbVersion");
  lbRights = new QLabel("Copyright (C) Allotrace developers. All rights reserved.", right);
  lbRights->setWordWrap(true);
  // An empty name stands for the running executable, which is the normal case through
  // ShowAboutBox.
  const QString file = programFile.empty() ? QCoreApplication::applicationFilePath() : ui::toQString(programFile);
  const QDateTime modified = QFileInfo(file).lastModified();
  Label8 = new QLabel(ui::toQString(AboutTimeText(static_cast<std::time_t>(modified.toSecsSinceEpoch()))), right);
  Label8->setObjectName("Label8");
  const QString mail = ui::toQString(SupportMailAddress());
  const QString web = ui::toQString(WebSiteAddress());
  // The mail address needs the "mailto:" scheme to reach a mail program. The web address serves as
  // both text and target, so it has to carry its own scheme.
  lbSupport = LinkLabel(mail, "mailto:" + mail, right);
  lbSupport->setObjectName("lbSupport");
  lbWeb = LinkLabel(web, web, right);
  lbWeb->setObjectName("lbWeb");
  // The list order is the order from top to bottom. The casts give the list one element type,
  // which the loop needs to deduce it.
  for (QWidget* w : {static_cast<QWidget*>(lbProduct), static_cast<QWidget*>(lbVersion),
                     static_cast<QWidget*>(lbRights), static_cast<QWidget*>(Label8), static_cast<QWidget*>(lbSupport),
                     static_cast<QWidget*>(lbWeb)})
    rightLayout->addWidget(w);
  rightLayout->addStretch();
  top->addWidget(left);
  // The cover has a fixed size, so the stretch of 1 gives the remaining width to the text side.
  top->addWidget(right, 1);
  layout->addLayout(top);
  lbLegal1 = new QLabel(
      "This program is free software: you can redistribute it and/or modify it under the terms of the GNU "
      "General Public License as published by the Free Software Foundation, either version 3 of the License, or "
      "(at your option) any later version.",
      this);
  lbLegal2 = new QLabel(
      "It is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; without even the implied "
      "warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE. Results are for research use and must be "
      "reviewed by a qualified analyst.",
      this);
  for (QLabel* legal : {lbLegal1, lbLegal2}) {
    legal->setWordWrap(true);
    layout->addWidget(legal);
  }
  btnOk = new QPushButton("OK", this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  layout->addLayout(buttons);
  // Only the width is fixed; the height follows from how the wrapped legal texts break at 600
  // pixels.
  setFixedWidth(600);
}

void ShowAboutBox(QWidget* owner) {
  TAboutBox box;
  // The size has to be settled before the move, which subtracts half of it. With the owner's
  // centre at (500, 400) and a box of 600 x 300, the corner lands at (200, 250). Without an owner
  // the placement is left to the window system.
  box.adjustSize();
  if (owner) box.move(owner->geometry().center() - QPoint(box.width() / 2, box.height() / 2));
  // The box has no parent, so disabling the owner leaves the box itself usable.
  struct OwnerDisabled {
    QWidget* owner;
    explicit OwnerDisabled(QWidget* w) : owner(w) {
      if (owner) owner->setEnabled(false);
    }
    // Runs on every way out of ShowAboutBox, an exception included, so the owner cannot stay
    // disabled. Being declared after the box, the guard is also destroyed before it.
    ~OwnerDisabled() {
      if (owner) owner->setEnabled(true);
    }
  } disabled(owner);
  ui::runDialog(box);
}
