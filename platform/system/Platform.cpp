#include "platform/system/Platform.h"

#include <QApplication>
#include <clocale>

void InitPlatform(int& argc, char** argv)
{
    if (QCoreApplication::instance())
        return;
    new QApplication(argc, argv); // lives until the process ends
    // The toolkit sets the user's locale; the system's own formatting (numbers in
    // return files, log dates) relies on the C locale for the C library.
    std::setlocale(LC_NUMERIC, "C");
}

bool HasGui()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

int RunEventLoop()
{
    return QApplication::exec();
}
