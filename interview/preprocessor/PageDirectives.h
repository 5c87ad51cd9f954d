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
// Writes a directive's value: "&", "<" and ">" escaped unless the tag carries ISHTML
// (the escaping is made in value itself). An empty value writes nothing.
void AppendDirectiveValue(PageTextBuffer& out, std::string& value, const char* tag);
