#pragma once
// Reading the tags of page directives: a directive is "<!" and its name, then
// attributes written NAME=value, NAME = value or as a bare flag (ISHTML). Only the
// space counts as a blank; double quotes keep blanks and ">" inside a value and are
// not part of it.

#include "platform/system/Constants.h"

#include <string>

class PageTextBuffer;

// Reads attribute name of the tag that starts at tag: TRUE (the value, trimmed, in
// value; empty for a bare flag) when the tag carries it, FALSE otherwise. Names match
// whole words without regard to case; the first occurrence wins.
BOOL ReadDirectiveAttribute(std::string& value, const char* tag, const char* name);
// The position after the tag that starts at p: after the first ">" outside double
// quotes, or the end of the text when there is none.
const char* SkipDirectiveTag(const char* p);
// Writes a directive's value. Into mark-up it is text, escaped (EscapeHtml: "&", "<",
// ">" and every character above 127, which the page engine shows only as a reference)
// unless the tag carries ISHTML; the escaping is made in value itself. Into plain text
// (markup false: a page title, drawn as it is) it is written as it is. An empty value
// writes nothing.
void AppendDirectiveValue(PageTextBuffer& out, std::string& value, const char* tag, bool markup = true);
