#include "interview/preprocessor/PageDirectives.h"

#include "core/Helpers.h"
#include "interview/preprocessor/PageTextBuffer.h"
#include "platform/system/Text.h"

#include <cstring>

namespace {

// The text at p begins with name, compared without regard to case.
bool BeginsWithName(const char* p, const char* name, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (!p[i] || ToUpper1252(p[i]) != ToUpper1252(name[i]))
            return false;
    return true;
}

} // namespace

BOOL ReadDirectiveAttribute(std::string& value, const char* tag, const char* name)
{
    value.clear();
    const size_t length = std::strlen(name);
    const char* p = tag;
    while (*p && *p != '>' && *p != ' ')
        ++p; // the directive's name
    while (*p && *p != '>') {
        while (*p == ' ')
            ++p;
        if (!*p || *p == '>')
            break;
        if (BeginsWithName(p, name, length)) {
            const char* q = p + length;
            if (*q == '=' || *q == ' ' || *q == '>' || !*q) {
                if (q[0] == '=')
                    q += 1;
                else if (q[0] == ' ' && q[1] == '=')
                    q += q[2] == ' ' ? 3 : 2;
                else
                    return TRUE; // a bare flag
                bool quoted = false;
                std::string raw;
                for (; *q && (quoted || (*q != ' ' && *q != '>')); ++q) {
                    if (*q == '"')
                        quoted = !quoted;
                    else
                        raw += *q;
                }
                value = Trim(raw);
                return TRUE;
            }
        }
        // Another word: quotes are not honoured here, so a quoted value with blanks
        // reads as several words.
        while (*p && *p != ' ' && *p != '>')
            ++p;
    }
    return FALSE;
}

const char* SkipDirectiveTag(const char* p)
{
    bool quoted = false;
    for (; *p; ++p) {
        if (*p == '"')
            quoted = !quoted;
        else if (*p == '>' && !quoted)
            return p + 1;
    }
    return p;
}

void AppendDirectiveValue(PageTextBuffer& out, std::string& value, const char* tag, bool markup)
{
    if (value.empty())
        return;
    std::string flag;
    if (markup && !ReadDirectiveAttribute(flag, tag, "ISHTML"))
        value = EscapeHtml(value);
    out.Append(value);
}
