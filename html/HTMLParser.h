#pragma once
// The page parser: turns the text of one page (already expanded by the page
// preprocessor) into the layout blocks of a CHTMLDocument. It is a recursive-descent
// builder without a tree: a current container receives finished blocks, a current text
// block receives text, images and controls, a stack of styles and the open-scope
// counters of the tokenizer end nested constructs. Lists and tables are built by nested
// builders that call back into the content builder, so they nest in any combination.
//
// The page view makes one parser for each page it loads, calls ParseBuffer once and
// destroys the parser.

#include "html/HTMLFont.h"
#include "html/HTMLTokenizer.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CHTMLDocument;
class CHTMLForm;
class CFormControl;
class CListBoxFormControl;
class CTextAreaFormControl;
class CSection;
class CSectionList;
class CHTMLTable;
class CTableCell;
class CTableRow;

// Anchor NAME (upper-cased) -> the text block that holds it.
using CHTMLAnchorMap = std::map<std::string, CSection*>;

// The settings a page may read: the REG attribute of a link names a key of the settings
// section "Online" whose text, when not empty, replaces the link's HREF. The shell
// installs the reader; without one no setting replaces a link.
using PageSettingReader = std::function<std::string(const std::string& section, const std::string& key)>;
void SetPageSettingReader(PageSettingReader reader);

class CHTMLParser : public CHTMLTokenizer
{
public:
    // The style stack's depth; index 0 is the page's base style.
    static constexpr int kStyleStackSize = 32;
    // Lists, tables, CENTER and DIV nest at most this deep: a deeper one is read as
    // content of the one around it, so a hostile page cannot exhaust the stack.
    static constexpr int kMaxNesting = 64;

    CHTMLParser();
    ~CHTMLParser();

    // Parses length bytes of text into the document and the anchor map. A failure (the
    // parser's CHTMLException, or running out of memory) is shown to the user in a
    // message box and thrown again; the document keeps the blocks built before it.
    void ParseBuffer(CHTMLDocument* doc, CHTMLAnchorMap* anchors, const char* text, int length);

private:
    // Counts one level of lists, tables, CENTER and DIV for as long as it lives.
    struct NestingLevel
    {
        explicit NestingLevel(int& level) : m_level(level) { ++m_level; }
        ~NestingLevel() { --m_level; }
        NestingLevel(const NestingLevel&) = delete;
        NestingLevel& operator=(const NestingLevel&) = delete;
        int& m_level;
    };

    // ---- Content (HTMLBuilder.cpp) ----
    void BeginParse(CHTMLDocument* doc, CHTMLAnchorMap* anchors);
    void ParseContent(int indent);
    void HandleTag(int indent);
    static bool IsHandledTag(int token);
    void HandleBody(int indent);
    void HandleParagraph(int indent);
    void HandleBreak(int indent);
    void HandleAnchor(int indent);
    void HandleInput(int indent);
    void ReadTitle();
    void ReadPreformatted(int indent);
    void ReadOptions(CFormControl* control);
    void ReadTextArea(CFormControl* control);
    void ReadImageMap();
    void ReadScript();
    // A run of body text read as it stands (TEXTAREA, SCRIPT): up to a line end or '<'.
    void ReadRawRun(std::string& out);
    void StartLink(const CHTMLAttributeList& attributes, size_t hrefIndex);
    void EndLink();
    void CreateLinkWindow(const std::string& target, short linkIndex, CSection* section);
    bool ApplyFontTag(int token);
    bool StepFontSize(int token);
    CHTMLFont MakeHeadingStyle(int level, const CHTMLFont& previous) const;
    int GetParagraphAlign() const;
    bool PushStyle();
    void PopStyle();
    void ApplyStyle();
    void EnsureSection(int indent);
    void NewSection(int indent, int alignment);
    void FinishSection();
    void DiscardSection(std::unique_ptr<CSection> section);
    void ForgetAnchorsIn(const CSectionList& list);
    void PruneAnchors();
    CHTMLFont& TopStyle() { return m_styles.back(); }
    int TopIndex() const { return static_cast<int>(m_styles.size()) - 1; }
    const CHTMLLink* CurrentLink() const { return m_inLink ? &m_link : nullptr; }

    // ---- Lists and tables (HTMLListTableBuilder.cpp) ----
    // Reads a list up to its closer and past it; a token of an outer call (a cell's TD, a
    // table's end) ends the list and is left for that call.
    void ParseList(int depth, int listKind);
    void ParseTable(int indent);
    void FinishCell(std::unique_ptr<CTableCell>& cell, CTableRow* row);
    void EnterCell();
    void LeaveCell();
    int GetAlignAttribute() const;
    int GetVAlignAttribute(int defaultValue) const;
    int GetCellParagraphAlign() const;

    // Targets.
    CHTMLDocument* m_doc = nullptr;
    CHTMLAnchorMap* m_anchors = nullptr;
    CSectionList* m_container = nullptr;
    std::unique_ptr<CSection> m_section;

    // Style.
    std::vector<CHTMLFont> m_styles;
    short m_styleFlags = 0;
    int m_verticalPosition = 0;
    int m_alignment = 1;
    int m_baseFontSize = 3;

    // Links and forms.
    CHTMLLink m_link;
    bool m_inLink = false;
    short m_linkCount = 0;
    CHTMLForm* m_form = nullptr;

    int m_nesting = 0; // lists, tables, CENTER and DIV currently open
};
