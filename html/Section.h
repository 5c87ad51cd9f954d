#pragma once
// The text-flow block: a paragraph, a heading's text, the text after a line break, the
// content of a list item or of a table cell. It keeps its characters in one buffer with
// the style runs that say how each stretch is drawn and where it links to, the inline
// images and form controls that stand between the characters (one placeholder byte
// each), and after layout the lines the text was broken into. It wraps around floating
// images, paints its lines with list markers, finds the link under a point, and reports
// its width range so that tables can size their columns.

#include "html/HTMLFont.h"
#include "html/InlineImage.h"
#include "html/SectionBase.h"

#include <string>
#include <string_view>
#include <vector>

class CHTMLForm;
class CSectionList;

// One wrapped line of a text block.
struct CTextLine
{
    int start = 0;      // offset of the first character in the block's text
    int spaceAbove = 0; // room for tall inline images and controls above the text
    int spaceBelow = 0;
    int textHeight = 0; // largest line height of the runs the line touches; 0: placeholders only
    int extent = 0;     // how far floats started on or after the line reach; at least its height
    int count = 0;      // characters on the line
    int descent = 0;
    int x = 0;        // left end, from the flow's left side (alignment applied)
    int paintX = 0;   // x at which the line was last painted
    int paintTop = 0; // document y of its text top when last painted

    int Height() const { return spaceAbove + textHeight + spaceBelow; }
};

class CSection : public CSectionBase
{
public:
    // The in-band placeholders of the text buffer.
    static constexpr char kControlChar = 2;
    static constexpr char kImageChar = 4;
    // A block stops growing after its first append beyond this many characters.
    static constexpr int kMaxText = 20000;
    static constexpr int kPreformattedWidth = 32000;

    enum ListKind
    {
        PlainText = 0,
        Numbered = 1,
        Bulleted = 2,
        Definition = 3,
    };

    CSection() = default;
    // A new block that starts with one run in style (plus extraFlags) and link; it resets
    // the builder's subscript/superscript state to normal.
    CSection(int level, const CHTMLFont* style, const CHTMLLink* link, int alignment, short extraFlags,
             int* verticalPosition);

    const char* GetClassName() const override { return "CSection"; }
    std::unique_ptr<CSectionBase> CreateSameClass() const override { return std::make_unique<CSection>(); }

    // ---- Building ----
    // Appends page text (placeholder bytes in it are dropped); returns the new length.
    virtual int AppendText(std::string_view text);
    // Gives an empty block one blank (so its line keeps its height); returns the alignment.
    int EnsureText();
    void SetClear(const CHTMLAttributeList& attributes);
    void SetRunStyle(CHTMLDocument* doc, const CHTMLFont* style, short addFlags, int verticalPosition);
    void StartLink(int attributeId, CHTMLDocument* doc, const CHTMLLink* link, const CHTMLFont* style, short addFlags,
                   int verticalPosition);
    CInlineImage* AddImage(const CHTMLAttributeList& attributes, CSectionList* list);
    // Makes the page control for INPUT, SELECT or TEXTAREA and places it in the flow.
    CFormControl* BindFormControl(int tagId, CHTMLDocument* doc, const CHTMLAttributeList& attributes,
                                  CSectionList* list, CHTMLForm* form);
    // Puts a control that another part of the system made into the flow at the end of
    // the text (one placeholder).
    void AddControl(CFormControl* control);
    // Called when the buffer is complete (the block joins its list).
    void TerminateText() {}

    // ---- Layout ----
    bool CopyFrom(CHTMLDocument* doc, const CSectionBase& source) override;
    void WriteText() override;
    int Layout(CDC* dc, int top, CFloatMargins* margins, int* right, int* charIndex) override;
    int Paint(CDC* dc, const CRect& clip, CFloatMargins* margins, int x, int y) override;
    bool HitTestLink(CDC* dc, int x, int y, CHTMLLink& link, CFormControl** imageControl) override;
    void DrawLinkFocus(CDC* dc, int x, int y, const CHTMLLink& link) override;
    void GetLinkExtent(CDC* dc, int* top, int* bottom, const CHTMLLink& link) override;
    int HitTestChar(CDC* dc, int x, int y, int* charX, int* lineTop, int* lineHeight, CSectionList** list) override;
    int FindText(int from, std::string_view text, bool matchCase) override;
    bool GetCharPos(CDC* dc, int index, int* x, int* y) override;
    bool GetCharAt(int index, char* ch, CSectionBase** block) override;
    void ApplyDocumentStyle() override;
    void GetWidthRange(CDC* dc, int* minWidth, int* maxWidth) override;
    // y relative to the block's top; the top of the line that holds it (sums of extents).
    bool FindLineAt(int y, int* lineTop) const;

    // ---- State ----
    const std::string& GetText() const { return m_text; }
    const CStyleRunArray& GetRuns() const { return m_runs; }
    const CInlineImageArray& GetImages() const { return m_images; }
    const std::vector<CFormControl*>& GetControls() const { return m_controls; }
    const std::vector<CTextLine>& GetLines() const { return m_lines; }
    const CHTMLFont& GetBaseStyle() const { return m_baseStyle; }
    int GetLevel() const { return m_level; }
    int GetIndent() const { return m_indent; }
    int GetAlignment() const { return m_alignment; }
    int GetClearSide() const { return m_clearSide; }
    int GetListKind() const { return m_listKind; }
    int GetItemNumber() const { return m_itemNumber; }
    int GetLeftX() const { return m_leftX; }

protected:
    // Width of count characters from first: text in its runs' fonts, inline images and
    // controls by their boxes, floating images nothing.
    int MeasureRun(CDC* dc, int first, int count, bool dropTrailingBlanks);
    // The largest k <= n whose text extent (minus overhang) is at most avail.
    int FitInRun(CDC* dc, int avail, int n, int position, int overhang);
    int FitChars(CDC* dc, int avail, int start, int remaining, int y, CFloatMargins* margins, int* floatHeight,
                 std::vector<CInlineImage*>& pendingFloats);
    // Adds the next line of count characters; returns where its text ends across.
    int AddLine(int count, CDC* dc, int* y, int floatHeight, int* cursor, CTextLine line, CFloatMargins* margins,
                std::vector<CInlineImage*>& pendingFloats);
    int ClearSpace(int y, CFloatMargins* margins) const;
    void PaintListMarker(CDC* dc, const CTextLine& line, int markerX, int textBottom);
    void PaintLine(CDC* dc, CTextLine& line, int x, int y, CFloatMargins* margins, bool* first);
    CFormControl* FindControlAt(int position) const;
    int ControlWidth(int position) const;
    int ControlHeight(int position, int* onBaseline) const;
    int NextObjectDistance(int position) const;
    int CharsFittingIn(CDC* dc, const CTextLine& line, int width);
    std::string MarkerText() const;
    void UpdateRunMetrics(CDC* dc);

    std::string m_text;
    CStyleRunArray m_runs;
    CInlineImageArray m_images;
    std::vector<CFormControl*> m_controls; // the document's forms own them
    int m_level = 0;
    int m_indent = 0;
    int m_itemNumber = 0;
    std::vector<CTextLine> m_lines;
    CHTMLFont m_baseStyle;
    int m_listKind = PlainText;
    int m_alignment = 1;
    int m_clearSide = 0;
    int m_leftX = 0;
    char m_numbering = '1'; // numbered list items: the numbering character
    bool m_plain = false;   // bulleted list items without a bullet
};
