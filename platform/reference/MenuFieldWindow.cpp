// The second reference of the start-up benchmark (bench/startup.cpp): an application of
// the toolkit's widgets alone, linked with nothing else, whose main window has what a
// usable window needs at the least: a menu bar (File with a few commands, opened by
// Alt+F) and a text field with the focus, in the toolkit's own style, so that it loads
// the fonts and faces its text needs as the program's window does. It runs until it is
// closed.

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    // The menu bar in the window, as the program has it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Menu and field window"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    for (const char* command : {"&New Return", "&Open...", "&Save", "Save &As...", "E&xit"})
        file->addAction(QString::fromLatin1(command));
    window.menuBar()->addMenu(QStringLiteral("&Edit"))->addAction(QStringLiteral("&Copy"));
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
    auto* field = new QLineEdit(&window);
    window.setCentralWidget(field);
    field->setFocus();
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
