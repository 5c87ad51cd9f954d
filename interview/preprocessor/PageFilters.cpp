#include "interview/preprocessor/PageFilters.h"

#include "interview/preprocessor/PageContextDirectives.h"
#include "interview/preprocessor/PageTextBuffer.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// Glossary links are written exactly so by the pages (and closed by "</A>").
constexpr char kGlossaryLink[] = "<A HREF=\"topic:Expert Help/Glossary Term ";
constexpr char kHitStart[] = "<i><b><font color = \"#FF0000\">";
constexpr char kHitEnd[] = "</font></i></b>";
// The most characters of one hit inside the mark-up.
constexpr size_t kMaxMarkedHit = 127;

} // namespace

void UnlinkRepeatedGlossaryTerms(std::string& page)
{
    std::set<std::string> seen;
    const size_t prefix = sizeof kGlossaryLink - 1;
    for (size_t at = page.find(kGlossaryLink); at != std::string::npos; at = page.find(kGlossaryLink, at + 1)) {
        const size_t quote = page.find('"', at + prefix);
        const std::string term =
            page.substr(at + prefix, quote == std::string::npos ? std::string::npos : quote - at - prefix);
        if (seen.insert(MakeUpper(term)).second)
            continue;
        const size_t close = page.find('>', at + prefix);
        if (close == std::string::npos)
            continue;
        const size_t end = page.find("</A>", close + 1);
        if (end == std::string::npos)
            continue;
        page.erase(end, 4);
        page.erase(at, close + 1 - at);
    }
}

void HighlightSearchHits(std::string& out, const char* page, const char* phrase)
{
    out.clear();
    if (!page)
        return;
    const size_t pageLength = std::strlen(page);
    const size_t phraseLength = phrase ? std::strlen(phrase) : 0;
    PageTextBuffer buffer;
    buffer.Attach(&out);
    buffer.Reserve(pageLength);
    if (phraseLength == 0) {
        buffer.Append(std::string_view(page, pageLength));
        buffer.Release();
        return;
    }
    bool inText = false;
    for (const char* p = page; *p;) {
        if (*p == '<')
            inText = false;
        else if (*p == '>')
            inText = true;
        if (inText && TextBeginsNoCase(p, phrase, phraseLength)) {
            const size_t marked = std::min(phraseLength, kMaxMarkedHit);
            buffer.Append(kHitStart);
            buffer.Append(std::string_view(p, marked));
            buffer.Append(kHitEnd);
            p += marked;
            continue;
        }
        buffer.AppendChar(*p);
        ++p;
    }
    buffer.Release();
}
