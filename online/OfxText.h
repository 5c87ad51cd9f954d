#pragma once
// The OFX replies of the download services as XML. OFX 2 replies are XML already; an
// OFX 1.x reply (a header of "NAME:value" lines, then SGML-style elements whose leaf
// elements have no end tags) is turned into XML first, so that one XML reader reads
// both.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The reply as XML: an OFX 1.x reply loses its header, every leaf element gets its end
// tag and a bare "&" becomes "&amp;"; an XML reply loses only what stands before its
// first "<". Text outside the elements is kept as it is.
std::string NormaliseOfxReply(std::string_view reply);

// An OFX date or date and time ("YYYYMMDD", "YYYYMMDDHHMMSS.XXX[-5:EST]"): the year from
// characters 1-4, the month from 5-6, the day from 7-8. False, and zeros, when the text
// does not start with eight digits.
bool ParseOfxDate(std::string_view text, int& year, int& month, int& day);

// What a reader of a reply hears, element by element in document order: names without
// their namespace prefix and upper-cased (the services' tags in any case), and the
// trimmed text of a leaf element, character references decoded, before its end.
struct OfxElementHandlers
{
    std::function<void(const std::string& name)> start;
    std::function<void(const std::string& name, const std::string& value)> value;
    std::function<void(const std::string& name)> end;
};
// Walks the reply (normalised first); returns "" or the reader's error where the reply
// was cut short or malformed: what came before it has been heard. A value is heard to
// its first 4096 characters.
std::string WalkOfxReply(std::string_view reply, const OfxElementHandlers& handlers);

// Text for an XML element: "&", "<", ">" and '"' escaped.
std::string XmlEscaped(std::string_view text);

// The Content-Length of a reply's header lines; -1 when there is none.
int64_t ReplyContentLength(const std::string& headers);
