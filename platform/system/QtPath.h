#pragma once
// Inside the platform layer only: paths across the toolkit's boundary. A path is the
// file system's bytes, whatever they are; the toolkit's strings are Unicode, so a path
// crosses with the file system's encoding (QFile::encodeName/decodeName), never as
// Windows-1252 text (ToQt/FromQt are for text shown or typed).

#include "platform/system/Text.h"

#include <QFile>
#include <QString>
#include <string>

inline QString PathToQt(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

inline std::string PathFromQt(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Text shown (the system's Windows-1252: a title, a printer's name) as the toolkit's
// string, for the rooms below the windows' (whose own is ToQt).
inline QString TextToQt(const std::string& text)
{
    return QString::fromStdString(Cp1252ToUtf8(text));
}
