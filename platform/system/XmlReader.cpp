#include "platform/system/XmlReader.h"

#include "platform/system/Text.h"

#include <QByteArray>
#include <QXmlStreamReader>

struct CXmlReader::Impl
{
    QByteArray bytes;
    QXmlStreamReader reader;
};

CXmlReader::CXmlReader(std::string_view xml) : m_impl(std::make_unique<Impl>())
{
    m_impl->bytes = QByteArray(xml.data(), static_cast<qsizetype>(xml.size()));
    m_impl->reader.addData(m_impl->bytes);
}

CXmlReader::~CXmlReader() = default;

CXmlReader::Token CXmlReader::ReadNext()
{
    auto& reader = m_impl->reader;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            return Token::StartElement;
        case QXmlStreamReader::EndElement:
            return Token::EndElement;
        case QXmlStreamReader::Characters:
            return Token::Text;
        case QXmlStreamReader::Invalid:
            return Token::End;
        case QXmlStreamReader::DTD:
            // No reply of the services declares entities. A document that does is
            // refused, so that no reference expands a small reply into a large text.
            if (!reader.entityDeclarations().isEmpty()) {
                reader.raiseError("entity declarations are not accepted");
                return Token::End;
            }
            break;
        default:
            break;
        }
    }
    return Token::End;
}

std::string CXmlReader::Name() const
{
    return Utf8ToCp1252(m_impl->reader.name().toString().toStdString());
}

std::string CXmlReader::Text() const
{
    return Utf8ToCp1252(m_impl->reader.text().toString().toStdString());
}

bool CXmlReader::HasError() const
{
    return m_impl->reader.hasError();
}

std::string CXmlReader::ErrorText() const
{
    const auto& reader = m_impl->reader;
    return Utf8ToCp1252(reader.errorString().toStdString()) + " (line " + std::to_string(reader.lineNumber()) +
           ", column " + std::to_string(reader.columnNumber()) + ")";
}
