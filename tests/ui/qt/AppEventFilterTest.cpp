// AppEventFilterTest.cpp: keys and mouse input reach the message dispatcher once, before menu
// shortcuts, key previews and widgets, and handled input goes no further.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>
#include <functional>
#include <string>
#include <vector>

#include "ui/core/key_preview.h"
#include "ui/qt/app_event_filter.h"

namespace ui {
namespace {

// Who saw a key, in order.
std::vector<std::string>* gOrder = nullptr;

// Logs key presses only, never releases, then lets the base class type the text. A test can thus
// tell from the log and from text() whether a press got through.
class LoggingEdit : public QLineEdit {
 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (gOrder) gOrder->push_back("widget");
    QLineEdit::keyPressEvent(e);
  }
};

// A plain widget ignores clicks, so Qt passes each one on to its parents.
class CountingPad : public QWidget {
 public:
  // Presses that reached the pad itself; one eaten by a handler does not count.
  int presses = 0;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    ++presses;
    // An accepted press would stop here. Ignoring it makes Qt offer the same press to the window,
    // which gives the filter the repeated copies it has to skip.
    e->ignore();
  }
};

// Records what a handler is offered and handles what the test says.
struct Recorder {
  std::string name;
  // Refuses everything unless a test replaces it, so by default input travels on to shortcuts and
  // widgets.
  std::function<bool(const AppMessage&)> handles = [](const AppMessage&) { return false; };
  std::vector<AppMessage> seen;

  // A plain function with a context pointer, so one function serves every recorder. It only ever
  // sets handled to true and never clears an answer given before it.
  static void OnMessage(void* context, AppMessage& m, bool& handled) {
    auto* r = static_cast<Recorder*>(context);
    r->seen.push_back(m);
    if (gOrder) gOrder->push_back(r->name);
    if (r->handles(m)) handled = true;
  }
  int count(int kind) const {
    int n = 0;
    for (const AppMessage& m : seen) n += m.kind == kind;
    return n;
  }
};

// Each test drives a real window holding an edit, a pad and an F5 action, with one recorder
// registered at the dispatcher. Input enters through the window handle, passes the filter, and
// leaves its trace in the recorder's messages, the shared order log, the edit's text or the two
// counters.
class AppEventFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs again for every test on the same application, so the tests that expect one message per
    // input also rely on repeated installs not doubling them.
    AppEventFilter::install(*qApp);
    auto* layout = new QVBoxLayout(&window);
    edit = new LoggingEdit;
    pad = new CountingPad;
    pad->setFixedSize(80, 60);
    layout->addWidget(edit);
    layout->addWidget(pad);
    refresh = new QAction("Refresh", &window);
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    window.addAction(refresh);
    QObject::connect(refresh, &QAction::triggered, [this] {
      ++fired;
      if (gOrder) gOrder->push_back("shortcut");
    });
    window.resize(240, 160);
    window.show();
    // Shortcuts and typed keys depend on the active window and its focus widget, so both are set
    // before any input is sent.
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    dispatcher.name = "dispatcher";
    AppMsgManager::Register(this, &Recorder::OnMessage, &dispatcher);
    gOrder = &order;
  }
  void TearDown() override {
    // The log is a member of the fixture and dies with it; the global pointer must not outlive it.
    gOrder = nullptr;
    AppMsgManager::Unregister(this, &Recorder::OnMessage, &dispatcher);
  }

  // Through the window system's way in: window, shortcut map, focus widget.
  void type(int key, Qt::KeyboardModifiers mods = {}, const QString& text = {}) {
    // One call gives a press and a release, so a key nobody handles is offered twice: once as
    // KeyDown, once as KeyUp.
    qt_handleKeyEvent(window.windowHandle(), QEvent::KeyPress, key, mods, text);
    qt_handleKeyEvent(window.windowHandle(), QEvent::KeyRelease, key, mods, text);
  }
  void mouse(QEvent::Type type, Qt::MouseButton button, QPoint inPad) {
    // Tests give places inside the pad, while the window system reports them relative to the
    // window and to the screen.
    const QPoint p = pad->mapTo(&window, inPad);
    // The buttons still held after the event: none on a release, the pressed one otherwise.
    buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    qt_handleMouseEvent(window.windowHandle(), p, window.mapToGlobal(p), buttons, button, type, Qt::NoModifier,
                        timestamp);
    // Press and release of a click share one time and the next click starts 1 ms later. Qt
    // compares these times to recognise a double click.
    timestamp += type == QEvent::MouseButtonRelease ? 1 : 0;
  }

  QWidget window;
  LoggingEdit* edit = nullptr;
  CountingPad* pad = nullptr;
  QAction* refresh = nullptr;
  int fired = 0;
  Recorder dispatcher;
  std::vector<std::string> order;
  Qt::MouseButtons buttons;
  ulong timestamp = 1000;
};

TEST_F(AppEventFilterTest, AKeyReachesTheHandlerOnceWithItsCodeAndModifiers) {
  struct Row {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    int vk;
    int mod;
  } rows[] = {
      {"letter", Qt::Key_A, {}, 'A', 0},
      {"shifted letter", Qt::Key_A, Qt::ShiftModifier, 'A', Mod::Shift},
      {"control and shift with a function key", Qt::Key_F7, Qt::ControlModifier | Qt::ShiftModifier, Vk::F(7),
       Mod::Ctrl | Mod::Shift},
      {"alt with an arrow", Qt::Key_Left, Qt::AltModifier, Vk::Left, Mod::Alt},
      {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, Vk::Return, 0},
      {"keypad digit", Qt::Key_7, Qt::KeypadModifier, Vk::Numpad(7), 0},
      {"shift tab", Qt::Key_Backtab, Qt::ShiftModifier, Vk::Tab, Mod::Shift},
      {"delete", Qt::Key_Delete, {}, Vk::Delete, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    dispatcher.seen.clear();
    // An unhandled Tab can move the focus, and every row expects the edit as target.
    edit->setFocus();
    type(r.key, r.mods);
    ASSERT_EQ(dispatcher.count(MsgKind::KeyDown), 1);
    ASSERT_EQ(dispatcher.count(MsgKind::KeyUp), 1);
    // The list was cleared for this row, so its front is the press and its back the release.
    const AppMessage& down = dispatcher.seen.front();
    EXPECT_EQ(down.kind, MsgKind::KeyDown);
    EXPECT_EQ(down.vk, r.vk);
    EXPECT_EQ(down.modifiers, r.mod);
    EXPECT_EQ(down.target, static_cast<const void*>(edit));
    EXPECT_EQ(down.window, static_cast<const void*>(&window));
    EXPECT_EQ(dispatcher.seen.back().vk, r.vk);
  }
}

TEST_F(AppEventFilterTest, AHandledKeyIsNeitherTypedNorAShortcut) {
  // Takes presses only; the releases of X and F5 still pass.
  dispatcher.handles = [](const AppMessage& m) { return m.kind == MsgKind::KeyDown && (m.vk == 'X' || m.vk == Vk::F(5)); };
  type(Qt::Key_X, {}, "x");
  type(Qt::Key_Y, {}, "y");
  EXPECT_EQ(edit->text(), "y");
  type(Qt::Key_F5);
  EXPECT_EQ(fired, 0);
  // Qt asks about a key with a ShortcutOverride event before it sends the KeyPress. X, Y and F5
  // make three presses, so a count above three would mean both events were offered.
  EXPECT_EQ(dispatcher.count(MsgKind::KeyDown), 3);  // once each, not again at the KeyPress

  dispatcher.handles = [](const AppMessage&) { return false; };
  type(Qt::Key_F5);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(dispatcher.count(MsgKind::KeyDown), 4);
}

TEST_F(AppEventFilterTest, KeysGoToTheDispatcherThenTheWindowPreviewThenTheFocusWidget) {
  Recorder preview;
  preview.name = "preview";
  Recorder otherWindow;
  otherWindow.name = "other window";
  QWidget other;
  KeyPreview::Register(&window, &Recorder::OnMessage, &preview);
  // Registered for a window that gets no input, to show that a preview hears only the keys of its
  // own window.
  KeyPreview::Register(&other, &Recorder::OnMessage, &otherWindow);

  type(Qt::Key_B, {}, "b");
  // The first three entries are the press, the last two the release, which the edit does not log.
  EXPECT_EQ(order, (std::vector<std::string>{"dispatcher", "preview", "widget", "dispatcher", "preview"}));
  EXPECT_EQ(edit->text(), "b");

  order.clear();
  // Matches press and release alike. The dispatcher still comes first, but the widget drops out of
  // the order.
  preview.handles = [](const AppMessage& m) { return m.vk == 'C'; };
  type(Qt::Key_C, {}, "c");
  EXPECT_EQ(order, (std::vector<std::string>{"dispatcher", "preview", "dispatcher", "preview"}));
  EXPECT_EQ(edit->text(), "b");

  // A menu shortcut comes before the preview, as the form's shortcuts did.
  order.clear();
  type(Qt::Key_F5);
  // The shortcut uses up the press before the preview sees it. The release triggers nothing and so
  // goes on to the preview.
  EXPECT_EQ(order, (std::vector<std::string>{"dispatcher", "shortcut", "dispatcher", "preview"}));
  EXPECT_TRUE(otherWindow.seen.empty());

  // Both recorders and the second window are locals, so their registrations must go before the
  // test returns.
  KeyPreview::Unregister(&window, &Recorder::OnMessage, &preview);
  KeyPreview::Unregister(&other, &Recorder::OnMessage, &otherWindow);
}

TEST_F(AppEventFilterTest, KeysWithoutAWindowsCodeAndKeysInAPopupAreNotOffered) {
  type(Qt::Key_Adiaeresis, {}, QString(QChar(0xE4)));
  EXPECT_TRUE(dispatcher.seen.empty());
  // Not being offered does not mean being lost: the character is still typed.
  EXPECT_EQ(edit->text(), QString(QChar(0xE4)));

  QMenu menu(&window);
  menu.addAction("Copy");
  menu.popup(window.mapToGlobal(QPoint(10, 10)));
  ASSERT_EQ(QApplication::activePopupWidget(), &menu);
  qt_handleKeyEvent(menu.windowHandle(), QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  qt_handleKeyEvent(menu.windowHandle(), QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
  EXPECT_TRUE(dispatcher.seen.empty());
  menu.close();
}

TEST_F(AppEventFilterTest, AClickReachesTheHandlerOnceAtTheWidgetUnderThePointer) {
  mouse(QEvent::MouseButtonPress, Qt::LeftButton, {3, 4});
  mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {5, 6});
  mouse(QEvent::MouseButtonPress, Qt::RightButton, {7, 8});
  mouse(QEvent::MouseButtonRelease, Qt::RightButton, {7, 8});
  // The window system moves the pointer to each new place first; the copies Qt passes on to
  // the window are skipped.
  struct Row {
    int kind, x, y;
  } expected[] = {{MsgKind::MouseMove, 3, 4},   {MsgKind::LButtonDown, 3, 4}, {MsgKind::MouseMove, 5, 6},
                  {MsgKind::LButtonUp, 5, 6},   {MsgKind::MouseMove, 7, 8},   {MsgKind::RButtonDown, 7, 8},
                  {MsgKind::RButtonUp, 7, 8}};
  // Four calls give seven messages: a move comes before the events at 3,4, at 5,6 and at the first
  // 7,8, while the last release stays in place and adds none.
  ASSERT_EQ(dispatcher.seen.size(), std::size(expected));
  for (size_t i = 0; i < dispatcher.seen.size(); ++i) {
    SCOPED_TRACE(i);
    const AppMessage& m = dispatcher.seen[i];
    EXPECT_EQ(m.kind, expected[i].kind);
    // Coordinates are relative to the pad, the target, and not to the window.
    EXPECT_EQ(m.x, expected[i].x);
    EXPECT_EQ(m.y, expected[i].y);
    EXPECT_EQ(m.target, static_cast<const void*>(pad));
    EXPECT_EQ(m.window, static_cast<const void*>(&window));
  }
  EXPECT_EQ(pad->presses, 2);
}

TEST_F(AppEventFilterTest, AHandledPressIsEatenAndADoubleClickHasItsOwnKind) {
  dispatcher.handles = [](const AppMessage& m) { return m.kind == MsgKind::LButtonDown; };
  mouse(QEvent::MouseButtonPress, Qt::LeftButton, {10, 10});
  mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {10, 10});
  EXPECT_EQ(pad->presses, 0);

  dispatcher.seen.clear();
  dispatcher.handles = [](const AppMessage&) { return false; };
  // The first click ran at 1000 and left the time at 1001, so the next press comes at 6001.
  timestamp += 5000;  // well apart from the click before
  mouse(QEvent::MouseButtonPress, Qt::LeftButton, {10, 10});
  mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {10, 10});
  // The release at 6001 moved the time to 6002; going back by 1 puts the second press at 6001 as
  // well, well inside the double click interval.
  timestamp -= 1;  // the second press right after the first release
  mouse(QEvent::MouseButtonPress, Qt::LeftButton, {10, 10});
  mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {10, 10});
  std::vector<int> kinds;
  for (const AppMessage& m : dispatcher.seen) {
    // Whether a move comes first depends on where the pointer was before, so moves are left out of
    // the comparison.
    if (m.kind != MsgKind::MouseMove) kinds.push_back(m.kind);
  }
  EXPECT_EQ(kinds, (std::vector<int>{MsgKind::LButtonDown, MsgKind::LButtonUp, MsgKind::DoubleClick,
                                     MsgKind::LButtonUp}));
}

TEST_F(AppEventFilterTest, AWheelTurnIsOfferedOnceWithItsDelta) {
  QWheelEvent wheel(QPointF(12, 9), pad->mapToGlobal(QPointF(12, 9)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  qApp->notify(pad, &wheel);  // as the window delivers it; sendEvent would mark it not spontaneous
  // The pad does not use the wheel, so Qt passes the event on to its parents; those copies must
  // not be offered again.
  ASSERT_EQ(dispatcher.seen.size(), 1u);
  EXPECT_EQ(dispatcher.seen[0].kind, MsgKind::Wheel);
  // For a wheel message vk carries the signed delta instead of a key code.
  EXPECT_EQ(dispatcher.seen[0].vk, -120);
  EXPECT_EQ(dispatcher.seen[0].modifiers, Mod::Ctrl);
  EXPECT_EQ(dispatcher.seen[0].x, 12);
  EXPECT_EQ(dispatcher.seen[0].target, static_cast<const void*>(pad));
}

}  // namespace
}  // namespace ui
