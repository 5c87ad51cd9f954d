// The reference of the start-up benchmark (bench/startup.cpp): an application of the
// toolkit's widgets alone, linked with nothing else, that shows one empty main window
// and runs until it is closed.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Empty main window"));
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
