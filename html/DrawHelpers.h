#pragma once
// Small helpers shared by the layout blocks, the image maps and the page controls: text
// measuring in a context's current font, two string edits, a quoted-field splitter,
// word-wrapped text output, and the 3-D frames of printed input fields and tables.

#include <string>
#include <string_view>

class CDC;
class CHTMLDocument;

// The line height: the height of "X" in the context's current font.
int GetTextHeight(CDC* dc);
int GetTextWidth(CDC* dc, std::string_view text);
int GetTextWidthN(CDC* dc, std::string_view text, int count);

// Removes white space at both ends.
void TrimBoth(std::string& text);
// Removes count characters at pos: the text becomes its first pos characters (none for
// pos below 1) followed by its last length - pos - count characters.
void CutRange(std::string& text, int pos, int count);
// out = the n-th field (from 1) of text split at separator. A double quote toggles a
// stretch in which separators are ordinary characters (the quotes are dropped); with a
// blank separator a run of blanks is one separator; a missing field is empty.
void GetQuotedField(std::string& out, std::string_view text, int n, char separator);

// Draws text word-wrapped into the rectangle, clipped to it; lines that do not fit below
// bottom are dropped and a word wider than the rectangle stands alone on its line.
void DrawWrappedText(CDC* dc, int left, int top, int right, int bottom, std::string_view text);
// The white box of an input field with a 3-D frame: sunken, or raised with swap.
void DrawFieldFrame(CDC* dc, int left, int top, int right, int bottom, bool swap);
// A raised or sunken 3-D border in the context's current pen (only its colour changes).
void DrawBevel(const CHTMLDocument* doc, CDC* dc, int left, int top, int right, int bottom, bool raised);
