#pragma once
// Inside the platform layer only: paths across the toolkit's boundary. A path is the
// file system's bytes, whatever they are; the toolkit's strings are Unicode, so a path
// crosses with the file system's encoding (QFile::encodeName/decodeName), never as
// Windows-1252 text (ToQt/FromQt are for text shown or typed).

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
