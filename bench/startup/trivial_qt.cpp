// The yardstick of the start-up benchmark: a trivial Qt Widgets program (a main window with a menu,
// shown maximized) that ends as soon as its event loop is idle, as obwin does under CORVANE_TEST_EXIT.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu("&File")->addAction("E&xit");
    window.setWindowTitle("Trivial");
    window.showMaximized();
    QTimer::singleShot(0, [] { std::_Exit(0); });
    return app.exec();
}
