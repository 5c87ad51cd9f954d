// The text edits of DrawHelpers.h (the drawing helpers are in DrawHelpers.cpp).

#include "html/DrawHelpers.h"

#include <algorithm>

void TrimBoth(std::string& text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    size_t first = 0;
    size_t last = text.size();
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    text = text.substr(first, last - first);
}

void CutRange(std::string& text, int pos, int count)
{
    const int length = static_cast<int>(text.size());
    const int head = pos < 1 ? 0 : std::min(pos, length);
    const int tailLength = length - pos - count;
    std::string result = text.substr(0, static_cast<size_t>(head));
    if (tailLength > 0)
        result += text.substr(static_cast<size_t>(length - tailLength));
    text = std::move(result);
}

void GetQuotedField(std::string& out, std::string_view text, int n, char separator)
{
    int field = 1;
    std::string current;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && c == separator) {
            if (field == n) {
                out = current;
                return;
            }
            ++field;
            current.clear();
            if (separator == ' ') {
                while (i + 1 < text.size() && text[i + 1] == ' ')
                    ++i;
            }
            continue;
        }
        current += c;
    }
    out = field == n ? current : std::string();
}
