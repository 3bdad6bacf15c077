// NavigatorPaneScreenshots.cpp: the navigator pane of a main-window-sized splitter on the real
// Identifiler project, at the two lab screen sizes: it opens as wide as its longest sample name,
// and a width the user drags stays over the next rebuild.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "charts/RealNavigatorProject.h"
#include "charts/TNavigatorFrame.h"
#include "testsupport/ui/screenshot.h"

namespace {

class NavigatorPane : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { project = new navtest::RealNavigatorProject; }
  static void TearDownTestSuite() {
    delete project;
    project = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(project->run); }
  static navtest::RealNavigatorProject* project;
};

navtest::RealNavigatorProject* NavigatorPane::project = nullptr;

// The main window's layout: the navigator panel (built 220 wide unless told) beside the view.
struct Window {
  QWidget top;
  QSplitter* splitter = new QSplitter(Qt::Horizontal, &top);
  QFrame* panel = new QFrame(splitter);
  QWidget* view = new QWidget(splitter);
  TNavigatorFrame* frame = new TNavigatorFrame(panel);
  Window(int w, int h, int built = 220) {
    auto* column = new QVBoxLayout(&top);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(splitter);
    auto* inside = new QVBoxLayout(panel);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(frame);
    splitter->setChildrenCollapsible(false);
    panel->setMinimumWidth(120);  // as the main window's panel: below its links' own minimum
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({built, w - built});
    top.resize(w, h);
  }
  // Nodes whose text the tree cuts short.
  std::vector<std::string> CutNames() const {
    std::vector<std::string> cut;
    QTreeWidget* tree = frame->TreeView;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      const QRect r = tree->visualItemRect(*it);
      if (!r.isValid()) continue;
      QFont bold = tree->font();
      bold.setBold(true);
      const int depth = [&] {
        int d = 0;
        for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++d;
        return d;
      }();
      const int need = depth * tree->indentation() + tree->iconSize().width() + 4 +
                       QFontMetrics(bold).horizontalAdvance((*it)->text(0));
      if (need > tree->header()->sectionSize(0)) cut.push_back((*it)->text(0).toStdString());
    }
    return cut;
  }
};

}  // namespace

TEST_F(NavigatorPane, OpensAsWideAsItsNamesAtBothScreenSizes) {
  for (const QSize size : {QSize(1280, 1024), QSize(1600, 1000)}) {
    const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(name);
    Window w(size.width(), size.height());
    w.frame->SetNavigator(&project->nav);
    const std::string path = ui::testing::shot(w.top, "charts/navigator_pane_" + name, size.width(), size.height());
    EXPECT_TRUE(ui::testing::isNonBlankPng(path));
    EXPECT_GE(w.panel->width(), 220);
    // At most a fifth of the window: the allele page beside it needs the rest.
    EXPECT_LE(w.panel->width(), std::max(220, size.width() / 5));
    // Names are cut only where the pane stands at its cap.
    if (w.panel->width() < size.width() / 5) {
      EXPECT_EQ(w.CutNames(), std::vector<std::string>{});
    }
    // Every node reads whole in its tool tip.
    for (QTreeWidgetItemIterator it(w.frame->TreeView); *it; ++it) EXPECT_EQ((*it)->toolTip(0), (*it)->text(0));
    w.frame->SetNavigator(nullptr);
  }
}

TEST_F(NavigatorPane, AWidthTheUserDraggedIsKept) {
  Window w(1280, 1024);
  w.frame->SetNavigator(&project->nav);
  ui::testing::shot(w.top, "charts/navigator_pane_before_drag", 1280, 1024);
  const int fitted = w.panel->width();
  // Drag the handle 60 pixels to the left through the window system.
  QSplitterHandle* handle = w.splitter->handle(1);
  QWindow* window = w.top.windowHandle();
  ASSERT_NE(window, nullptr);
  const QPoint from = handle->mapTo(&w.top, handle->rect().center());
  QTest::mousePress(window, Qt::LeftButton, {}, from);
  QTest::mouseMove(window, from - QPoint(30, 0));
  QTest::mouseMove(window, from - QPoint(60, 0));
  QTest::mouseRelease(window, Qt::LeftButton, {}, from - QPoint(60, 0));
  const int dragged = w.panel->width();
  EXPECT_LT(dragged, fitted);
  w.frame->RebuildTree();
  EXPECT_EQ(w.panel->width(), dragged);
  // Names the user's width cuts end in "..." and read whole in their tool tips.
  EXPECT_EQ(w.frame->TreeView->textElideMode(), Qt::ElideRight);
  w.frame->SetNavigator(nullptr);
}

// A pane built narrower than its links, over an empty navigator: it opens wide enough for
// "Page Up" and "Page Down" to read whole.
TEST_F(NavigatorPane, TheLinksBelowTheTreeReadWhole) {
  // 1000 wide: a fifth of the window is narrower than the two links.
  for (const QSize size : {QSize(1280, 1024), QSize(1600, 1000), QSize(1000, 750)}) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    Window w(size.width(), size.height(), 120);
    w.top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.top));
    for (QLabel* link : {w.frame->lbPageUp, w.frame->lbPageDown}) {
      EXPECT_GE(link->width(), link->sizeHint().width()) << link->text().toStdString();
      EXPECT_LE(link->mapTo(w.panel, QPoint(link->width(), 0)).x(), w.panel->width()) << link->text().toStdString();
    }
    EXPECT_LE(w.frame->lbPageUp->geometry().right(), w.frame->lbPageDown->geometry().left());
  }
}
