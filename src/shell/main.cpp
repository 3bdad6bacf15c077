// main.cpp: entry point of Allotrace.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Allotrace");
  QApplication::setOrganizationName("Corvanthiles");
  QMainWindow window;
  window.setWindowTitle("Allotrace");
  window.resize(1024, 720);
  window.show();
  return app.exec();
}
