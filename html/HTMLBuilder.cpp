// The content half of the page parser: what each token builds.

#include "html/FormControls.h"
#include "html/HTMLDocument.h"
#include "html/HTMLForm.h"
#include "html/HTMLParser.h"
#include "html/HTMLTable.h"
#include "html/ListItems.h"
#include "html/PageHost.h"
#include "html/Section.h"
#include "platform/system/Modal.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <new>

namespace {

// The reader lives in a function-local static, so it is built on first use and is ready even if
// another file's static initialiser sets it. It stays empty until SetPageSettingReader runs, which
// is why StartLink tests it before calling it.
PageSettingReader& SettingReader()
{
    static PageSettingReader reader;
    return reader;
}

// Indexed by level minus one: H1 takes 24 twelfths, twice the base size, H4 takes 12, the base
// size itself, and H6 takes 8, two thirds of it.
constexpr int kHeadingSizes[] = {24, 18, 15, 12, 10, 8}; // H1..H6, twelfths of the base size

// Returns 1, 2 or 3 for left, center and right in any letter case, and 0 for every other value.
// Callers read 0 as "no usable ALIGN" and keep the alignment already in force.
int AlignmentOf(const std::string& value)
{
    const std::string lower = MakeLower(value);
    if (lower == "left")
        return 1;
    if (lower == "center")
        return 2;
    if (lower == "right")
        return 3;
    return 0;
}

} // namespace

void SetPageSettingReader(PageSettingReader reader)
{
    SettingReader() = std::move(reader);
}

CHTMLParser::CHTMLParser() = default;
CHTMLParser::~CHTMLParser() = default;

// Runs one whole parse. NextChar and NextToken prime the current character and token, because
// ParseContent starts from a token already read. A failure is shown to the user and then rethrown,
// so the caller still has to handle it.
void CHTMLParser::ParseBuffer(CHTMLDocument* doc, CHTMLAnchorMap* anchors, const char* text, int length)
{
    // A zero or negative length becomes 0 rather than wrapping to a huge size_t.
    SetInput(text, length > 0 ? static_cast<size_t>(length) : 0);
    try {
        BeginParse(doc, anchors);
        NextChar();
        NextToken();
        ResetOpenCounts();
        ParseContent(0);
    } catch (const std::exception& e) {
        // The blocks appended so far stay the document's; what was still being built goes,
        // and so do anchors that would point into it.
        if (m_section)
            DiscardSection(std::move(m_section));
        m_styles.clear();
        m_link.Clear();
        m_inLink = false;
        // Runs after the open section has been dropped, so that the only anchors left are those
        // whose section is found in the document.
        PruneAnchors();
        const bool outOfMemory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
        AfxMessageBox(outOfMemory ? std::string("Unable to show this page.\n\nThere is not enough memory.") : e.what(),
                      MB_OK | MB_ICONEXCLAMATION);
        throw;
    }
    m_attributes.clear();
    // Text after the last block tag is still in the open section; without this step the end of the
    // page would be lost.
    if (m_section)
        m_doc->Add(std::move(m_section));
    m_styles.clear();
    m_link.Clear();
    m_inLink = false;
}

// Resets what an earlier parse left behind, since the same parser object can be used again. The
// base style must be on the stack before the first section is made, because that section takes
// TopStyle().
void CHTMLParser::BeginParse(CHTMLDocument* doc, CHTMLAnchorMap* anchors)
{
    m_doc = doc;
    m_anchors = anchors;
    m_container = doc;
    m_styles.clear();
    CHTMLFont base;
    base.face = doc->GetFace();
    base.color = doc->GetTextColor();
    // Twelve twelfths is the document's base size unchanged.
    base.SetRelativeSize(doc, 12);
    base.styleBits = doc->GetStyleBits();
    // This bottom entry is the document's own style. PopStyle never removes it, so TopStyle() has
    // an entry to return for the whole parse.
    m_styles.push_back(base);
    m_link.Clear();
    m_inLink = false;
    m_linkCount = 0;
    m_baseFontSize = 3;
    m_alignment = 1;
    m_styleFlags = 0;
    m_verticalPosition = 0;
    m_form = nullptr;
    m_nesting = 0;
    m_section = std::make_unique<CSection>(0, &TopStyle(), nullptr, 1, 0, &m_verticalPosition);
    m_attributes.clear();
}

// ---- Sections and styles ----

void CHTMLParser::NewSection(int indent, int alignment)
{
    // Assigning here destroys a section that is still open, while anchors may still point at it.
    // Call FinishSection or DiscardSection first.
    m_section = std::make_unique<CSection>(indent, &TopStyle(), &m_link, alignment, m_styleFlags, &m_verticalPosition);
}

// FinishSection leaves no open section, and rules, page breaks and headings do not start a new
// one. Text, images, controls and named anchors therefore call this before they touch m_section.
void CHTMLParser::EnsureSection(int indent)
{
    if (!m_section)
        NewSection(indent, m_alignment);
}

// Hands the open section to the current container and leaves m_section null. Blocks appear in the
// order they are added, so call this before adding any other block. With no container the section
// is dropped together with its anchors.
void CHTMLParser::FinishSection()
{
    if (!m_section)
        return;
    if (m_container)
        m_container->Add(std::move(m_section));
    else
        DiscardSection(std::move(m_section));
}

// Takes ownership and destroys the section on return. The anchors that point at it are erased
// first, so the map never keeps the address of a dead section. Several names may share one
// section, hence the full pass.
void CHTMLParser::DiscardSection(std::unique_ptr<CSection> section)
{
    if (!section || !m_anchors)
        return;
    for (auto it = m_anchors->begin(); it != m_anchors->end();) {
        if (it->second == section.get())
            it = m_anchors->erase(it);
        else
            ++it;
    }
}

namespace {

// Declared ahead because the two overloads call each other: a list visits its blocks, and a table
// block visits the lists in its cells and caption.
void CollectSections(const CSectionList& list, std::vector<const CSection*>& out);

// Gathers the sections in a block, going down into tables at any depth. Blocks that are neither
// sections nor tables, such as rules and spaces, are passed over because anchors are only ever set
// to sections.
void CollectSections(const CSectionBase& block, std::vector<const CSection*>& out)
{
    if (auto* section = dynamic_cast<const CSection*>(&block)) {
        out.push_back(section);
    } else if (auto* table = dynamic_cast<const CHTMLTable*>(&block)) {
        for (const auto& row : table->rows) {
            for (const auto& cell : row->cells) {
                if (cell->content)
                    CollectSections(*cell->content, out);
            }
        }
        if (auto* caption = const_cast<CHTMLTable*>(table)->GetCaptionList())
            CollectSections(*caption, out);
    }
}

void CollectSections(const CSectionList& list, std::vector<const CSection*>& out)
{
    for (const auto& block : list.Blocks())
        CollectSections(*block, out);
}

} // namespace

// Call this while the list is still alive, since it walks the blocks to learn which sections are
// about to go. The addresses are gathered once and the map is then filtered in a single pass.
void CHTMLParser::ForgetAnchorsIn(const CSectionList& list)
{
    if (!m_anchors || m_anchors->empty())
        return;
    std::vector<const CSection*> gone;
    CollectSections(list, gone);
    for (auto it = m_anchors->begin(); it != m_anchors->end();) {
        if (std::find(gone.begin(), gone.end(), it->second) != gone.end())
            it = m_anchors->erase(it);
        else
            ++it;
    }
}

// The reverse of ForgetAnchorsIn: an anchor stays only if its section is found in the document.
// The sections of a half-built table may already be destroyed here, so the anchor's address is
// only compared and never followed.
void CHTMLParser::PruneAnchors()
{
    if (!m_anchors || m_anchors->empty() || !m_doc)
        return;
    std::vector<const CSection*> kept;
    CollectSections(*m_doc, kept);
    for (auto it = m_anchors->begin(); it != m_anchors->end();) {
        if (std::find(kept.begin(), kept.end(), it->second) == kept.end())
            it = m_anchors->erase(it);
        else
            ++it;
    }
}

// Duplicates the top style for the caller to change, or returns false with the stack untouched
// when it is full. Take a reference from TopStyle() only after this call, because growing the
// vector can move its entries.
bool CHTMLParser::PushStyle()
{
    if (TopIndex() >= kStyleStackSize - 1)
        return false;
    m_styles.push_back(m_styles.back());
    return true;
}

// The bottom entry stays, so surplus closing tags cannot empty the stack.
void CHTMLParser::PopStyle()
{
    if (TopIndex() > 0)
        m_styles.pop_back();
}

// Sets the style of the text that follows in the open section. With no section open there is
// nothing to do, because NewSection picks up the same style, flags and vertical position.
void CHTMLParser::ApplyStyle()
{
    if (m_section)
        m_section->SetRunStyle(m_doc, &TopStyle(), m_styleFlags, m_verticalPosition);
}

int CHTMLParser::GetParagraphAlign() const
{
    // A closing tag has no attributes of its own: the list still holds another tag's.
    if (m_token == Token::EndP || m_token == Token::EndH)
        return m_alignment;
    // An unknown value such as ALIGN=justify gives 0 and falls through to the surrounding
    // alignment.
    if (const CHTMLAttribute* align = FindAttribute(m_attributes, Attr::ALIGN)) {
        if (int a = AlignmentOf(align->text))
            return a;
    }
    return m_alignment;
}

// Starts from a copy of the surrounding style, so face and colour carry into the heading. Level 2
// gives 18 twelfths, one and a half times the base size, in bold; a level outside 1 to 6 gives the
// base size and adds no bold.
CHTMLFont CHTMLParser::MakeHeadingStyle(int level, const CHTMLFont& previous) const
{
    CHTMLFont style = previous;
    if (level >= 1 && level <= 6) {
        style.SetRelativeSize(m_doc, kHeadingSizes[level - 1]);
        style.styleBits |= StyleBit::Bold;
    } else {
        style.SetRelativeSize(m_doc, 12);
    }
    return style;
}

// Returns true when the top style has changed and the caller should apply it. False does not mean
// that nothing was pushed: a FONT tag with no usable attribute still leaves a copy on the stack.
bool CHTMLParser::ApplyFontTag(int token)
{
    const bool baseFont = token == Token::BASEFONT;
    bool sizeGiven = false;
    bool colorGiven = false;
    bool faceGiven = false;
    int size = 0;
    COLORREF color = 0;
    std::string face;
    for (const auto& a : m_attributes) {
        if (a.id == Attr::SIZE) {
            int n = a.number;
            // A signed size counts from the base step: with a base of 3, "+2" gives 5 and "-1"
            // gives 2. A sign standing alone is not treated as relative. The clamp below then
            // keeps the step between 1 and kFontSizeSteps.
            if (a.text.size() > 1 && (a.text[0] == '+' || a.text[0] == '-'))
                n = m_baseFontSize + a.number;
            n = std::clamp(n, 1, kFontSizeSteps);
            // Stored even if the tag is turned down further on, so later relative sizes count from
            // the new base.
            if (baseFont)
                m_baseFontSize = n;
            size = n;
            sizeGiven = true;
        } else if (a.id == Attr::COLOR && !baseFont) {
            if (ParseColor(a.text, color))
                colorGiven = true;
        } else if (a.id == Attr::FACE && !baseFont) {
            // Only the first face of a comma-separated list is used: "Arial, Helvetica" gives
            // "Arial". Without a comma, find returns npos and substr takes the whole text.
            std::string f = a.text.substr(0, a.text.find(','));
            f = Trim(f);
            if (!f.empty()) {
                face = f;
                faceGiven = true;
            }
        }
    }
    // BASEFONT sets the page's size only before anything is built.
    if (baseFont && (m_container != m_doc || !m_doc->IsEmpty()))
        return false;
    if (!PushStyle())
        return false;
    if (!sizeGiven && !colorGiven && !faceGiven)
        return false; // the pushed copy stays, so that the closer pops it
    CHTMLFont& top = TopStyle();
    if (colorGiven)
        top.color = color | kPaletteFlag;
    if (sizeGiven)
        top.SetRelativeSize(m_doc, RelativeSizeOfStep(size));
    if (faceGiven)
        top.face = face;
    return true;
}

// Moves one step up for BIG or down for SMALL, for example from step 3 to 4 or 2. It pushes
// nothing and returns false when the current size matches no step or the move would leave the
// range 1 to kFontSizeSteps.
bool CHTMLParser::StepFontSize(int token)
{
    const int step = StepOfRelativeSize(TopStyle().relativeSize);
    if (step == 0)
        return false;
    const int next = token == Token::BIG ? step + 1 : step - 1;
    if (next < 1 || next > kFontSizeSteps)
        return false;
    if (!PushStyle())
        return false;
    TopStyle().SetRelativeSize(m_doc, RelativeSizeOfStep(next));
    return true;
}

// ---- Links ----

void CHTMLParser::StartLink(const CHTMLAttributeList& attributes, size_t hrefIndex)
{
    // Links do not nest. The open one ends first, so that its style is popped before the new
    // link's style is built on the surrounding one.
    if (m_inLink)
        EndLink();
    const std::string& href = attributes[hrefIndex].text;
    // An empty HREF therefore closes the previous link and starts none.
    if (href.empty())
        return;
    m_inLink = true;
    // BeginParse sets the count to 0, so the first link is number 1. Image map areas are given the
    // same counter.
    ++m_linkCount;
    std::string target = href;
    std::string frame;
    const CHTMLAttribute* reg = FindAttribute(attributes, Attr::REG);
    // REG takes precedence: its text is looked up as a setting, and a non-empty answer replaces
    // the HREF. TARGET is only looked at when there is no REG. If there is no reader or the answer
    // is empty, the HREF stays the target.
    if (reg) {
        if (SettingReader()) {
            std::string setting = SettingReader()("Online", reg->text);
            if (!setting.empty())
                target = std::move(setting);
        }
    } else if (const CHTMLAttribute* frameAttr = FindAttribute(attributes, Attr::TARGET)) {
        frame = frameAttr->text;
    }
    m_link.Set(target, frame, m_linkCount);
    if (PushStyle()) {
        CHTMLFont& top = TopStyle();
        // NOUL only stops the link from adding an underline; one inherited from the surrounding
        // style remains.
        if (!HasAttribute(attributes, Attr::NOUL))
            top.styleBits |= StyleBit::Underline;
        top.color = m_doc->GetLinkColor();
    }
    CreateLinkWindow(target, m_linkCount, m_section.get());
    if (m_section)
        m_section->StartLink(Attr::HREF, m_doc, &m_link, &TopStyle(), m_styleFlags, m_verticalPosition);
}

// The pop comes before the call on the section, so that TopStyle() is again the style around the
// link when the following text takes it. The section is told even if no link was open.
void CHTMLParser::EndLink()
{
    if (m_inLink) {
        m_link.Clear();
        m_inLink = false;
        PopStyle();
    }
    if (m_section)
        m_section->StartLink(Token::EndA, m_doc, nullptr, &TopStyle(), m_styleFlags, m_verticalPosition);
}

// A document may have no host, and then no window is made for the link.
void CHTMLParser::CreateLinkWindow(const std::string& target, short linkIndex, CSection* section)
{
    if (CPageHost* host = m_doc->GetHost())
        host->CreateLinkWindow(target, linkIndex, section);
}

// ---- Content ----

void CHTMLParser::ParseContent(int indent)
{
    // Works on the current token, and every case must move past it or call something that does, or
    // the loop would repeat forever. It calls itself for the contents of CENTER and DIV, and an
    // inner call returns early when it meets a closing tag that an enclosing scope is waiting for.
    while (m_token != Token::End && m_token != Token::EndBODY) {
        switch (m_token) {
        case Token::TITLE:
            ReadTitle();
            break;
        case Token::BODY:
            HandleBody(indent);
            NextToken();
            break;
        case Token::HR:
            FinishSection();
            // The rule reads m_attributes, so it has to be built before NextToken moves on to
            // another tag.
            m_container->Add(std::make_unique<CHorzLine>(m_attributes));
            NextToken();
            break;
        case Token::OL:
        case Token::UL:
        case Token::DIR:
        case Token::MENU:
        case Token::DL:
            // The nesting limit bounds how deep the parser can recurse. Beyond it only the opening
            // tag is skipped, and the items inside are read as content of the current level.
            if (m_nesting < kMaxNesting)
                ParseList(1, m_token);
            else
                NextToken();
            break;
        case Token::BLOCKQUOTE:
            FinishSection();
            if (m_nesting < kMaxNesting)
                ParseList(1, Token::BLOCKQUOTE);
            else
                NextToken();
            break;
        case Token::CENTER:
        case Token::DIV: {
            if (m_nesting >= kMaxNesting) {
                NextToken();
                break;
            }
            NestingLevel level(m_nesting);
            FinishSection();
            // Kept in a local so that each nested CENTER or DIV restores the alignment of the one
            // around it.
            const int saved = m_alignment;
            if (m_token == Token::CENTER)
                m_alignment = 2;
            else if (const CHTMLAttribute* align = FindAttribute(m_attributes, Attr::ALIGN);
                     align && AlignmentOf(align->text))
                m_alignment = AlignmentOf(align->text);
            NewSection(indent, m_alignment);
            NextToken();
            // Either closing tag ends either element. Registering both makes IsOpen report them,
            // so the inner ParseContent stops there instead of skipping them as unknown.
            OpenScope({Token::EndCENTER, Token::EndDIV});
            ParseContent(indent);
            CloseScope({Token::EndCENTER, Token::EndDIV});
            FinishSection();
            m_alignment = saved;
            NewSection(indent, m_alignment);
            // The inner call may also have stopped at a closing tag that belongs to an outer
            // scope. That token must stay current for its owner, so only these two are consumed
            // here.
            if (m_token == Token::EndCENTER || m_token == Token::EndDIV)
                NextToken();
            break;
        }
        case Token::BASE:
            NextToken();
            break;
        default:
            // Order matters: content tags go to HandleTag first, then a closing tag awaited by an
            // outer scope returns without being consumed, and whatever remains is skipped.
            if (IsHandledTag(m_token))
                HandleTag(indent);
            else if (IsOpen(m_token))
                return;
            else
                NextToken();
            break;
        }
    }
    NextToken();
}

// Takes effect only while the container is empty, so a BODY tag after the first block changes
// nothing. The open section was made with the old colours; it is dropped, with any text already in
// it, and a new one takes its place.
void CHTMLParser::HandleBody(int indent)
{
    if (!m_container->IsEmpty())
        return;
    if (m_section)
        DiscardSection(std::move(m_section));
    for (const auto& a : m_attributes) {
        COLORREF color = 0;
        switch (a.id) {
        case Attr::TEXT:
            if (ParseColor(a.text, color)) {
                // The colour goes to both places: the style stack for the text about to be built,
                // and the document for whoever asks it later.
                TopStyle().color = color | kPaletteFlag;
                m_doc->SetTextColor(color | kPaletteFlag);
            }
            break;
        case Attr::LINK:
            if (ParseColor(a.text, color))
                m_doc->SetLinkColor(color | kPaletteFlag);
            break;
        case Attr::BGCOLOR:
            if (ParseColor(a.text, color))
                m_doc->SetBackgroundColor(color | kPaletteFlag);
            break;
        case Attr::BACKGROUND:
            m_doc->SetBackgroundBitmapName(a.text);
            break;
        default:
            break;
        }
    }
    m_section =
        std::make_unique<CSection>(indent, &m_styles.front(), nullptr, m_alignment, m_styleFlags, &m_verticalPosition);
}

// Keep this in step with the switch in HandleTag. ParseContent sends only the tokens listed here,
// so a case added there alone would never be reached from it.
bool CHTMLParser::IsHandledTag(int token)
{
    switch (token) {
    case Token::Text:
    case Token::B:
    case Token::STRONG:
    case Token::EndB:
    case Token::EndSTRONG:
    case Token::I:
    case Token::EM:
    case Token::CITE:
    case Token::VAR:
    case Token::EndI:
    case Token::EndEM:
    case Token::EndCITE:
    case Token::EndVAR:
    case Token::U:
    case Token::EndU:
    case Token::S:
    case Token::STRIKE:
    case Token::EndS:
    case Token::EndSTRIKE:
    case Token::SUB:
    case Token::SUP:
    case Token::EndSUB:
    case Token::EndSUP:
    case Token::TT:
    case Token::CODE:
    case Token::KBD:
    case Token::SAMP:
    case Token::EndTT:
    case Token::EndCODE:
    case Token::EndKBD:
    case Token::EndSAMP:
    case Token::EndFONT:
    case Token::EndBIG:
    case Token::EndSMALL:
    case Token::FONT:
    case Token::BASEFONT:
    case Token::BIG:
    case Token::SMALL:
    case Token::ADDRESS:
    case Token::EndADDRESS:
    case Token::H:
    case Token::EndH:
    case Token::P:
    case Token::EndP:
    case Token::BR:
    case Token::PAGE:
    case Token::PRE:
    case Token::A:
    case Token::EndA:
    case Token::IMG:
    case Token::MAP:
    case Token::FORM:
    case Token::EndFORM:
    case Token::INPUT:
    case Token::SELECT:
    case Token::TEXTAREA:
    case Token::EndTEXTAREA:
    case Token::TABLE:
    case Token::SCRIPT:
        return true;
    default:
        return false;
    }
}

// Builds whatever one content token stands for. Cases that break share the NextToken at the end,
// while those that return have already moved to the next token; mixing the two up would lose or
// repeat a token.
void CHTMLParser::HandleTag(int indent)
{
    const int token = m_token;
    switch (token) {
    case Token::Text:
        EnsureSection(indent);
        m_section->AppendText(m_tokenText);
        break;
    case Token::B:
    case Token::STRONG:
        // Bold, italic, underline and strike-out are flags beside the style stack, so they may
        // overlap and close in any order, as in <B><I></B></I>. They are not counted: the first
        // closing tag ends the effect however many were opened.
        m_styleFlags |= StyleBit::Bold;
        ApplyStyle();
        break;
    case Token::EndB:
    case Token::EndSTRONG:
        m_styleFlags &= ~StyleBit::Bold;
        ApplyStyle();
        break;
    case Token::I:
    case Token::EM:
    case Token::CITE:
    case Token::VAR:
        m_styleFlags |= StyleBit::Italic;
        ApplyStyle();
        break;
    case Token::EndI:
    case Token::EndEM:
    case Token::EndCITE:
    case Token::EndVAR:
        m_styleFlags &= ~StyleBit::Italic;
        ApplyStyle();
        break;
    case Token::U:
        m_styleFlags |= StyleBit::Underline;
        ApplyStyle();
        break;
    case Token::EndU:
        m_styleFlags &= ~StyleBit::Underline;
        ApplyStyle();
        break;
    case Token::S:
    case Token::STRIKE:
        m_styleFlags |= StyleBit::StrikeOut;
        ApplyStyle();
        break;
    case Token::EndS:
    case Token::EndSTRIKE:
        m_styleFlags &= ~StyleBit::StrikeOut;
        ApplyStyle();
        break;
    case Token::SUB:
        // 1 is subscript, 2 is superscript and 0 is the normal line. Either closing tag returns to
        // 0.
        m_verticalPosition = 1;
        ApplyStyle();
        break;
    case Token::SUP:
        m_verticalPosition = 2;
        ApplyStyle();
        break;
    case Token::EndSUB:
    case Token::EndSUP:
        m_verticalPosition = 0;
        ApplyStyle();
        break;
    case Token::TT:
    case Token::CODE:
    case Token::KBD:
    case Token::SAMP:
        if (PushStyle()) {
            CHTMLFont& top = TopStyle();
            top.face = m_doc->GetFixedFace();
            top.SetRelativeSize(m_doc, 10);
            top.fixedPitch = true;
        }
        ApplyStyle();
        break;
    case Token::EndTT:
    case Token::EndCODE:
    case Token::EndKBD:
    case Token::EndSAMP:
    case Token::EndFONT:
    case Token::EndBIG:
    case Token::EndSMALL:
        PopStyle();
        ApplyStyle();
        break;
    case Token::FONT:
    case Token::BASEFONT:
        if (ApplyFontTag(token))
            ApplyStyle();
        break;
    case Token::BIG:
    case Token::SMALL:
        if (StepFontSize(token))
            ApplyStyle();
        break;
    case Token::ADDRESS:
        FinishSection();
        if (PushStyle())
            TopStyle().styleBits |= StyleBit::Italic;
        NewSection(indent, m_alignment);
        break;
    case Token::EndADDRESS:
        FinishSection();
        PopStyle();
        break;
    case Token::H:
        // Tests the limit directly because the pushed entry is a heading style, not the plain copy
        // PushStyle makes. On a full stack the tag is ignored and the text continues in the
        // current section.
        if (TopIndex() < kStyleStackSize - 1) {
            FinishSection();
            m_styles.push_back(MakeHeadingStyle(m_headingLevel, TopStyle()));
            m_container->Add(std::make_unique<CHeadingSpace>(m_headingLevel));
            NewSection(indent, GetParagraphAlign());
        }
        break;
    case Token::EndH:
        if (TopIndex() > 0) {
            // No new section is opened here. The next text gets one from EnsureSection with
            // m_alignment, so an ALIGN on the heading ends with the heading.
            FinishSection();
            m_container->Add(std::make_unique<CHeadingSpace>(m_headingLevel));
            PopStyle();
        }
        break;
    case Token::P:
    case Token::EndP:
        HandleParagraph(indent);
        return; // leaves the token after the run of P tags current
    case Token::BR:
        HandleBreak(indent);
        break;
    case Token::PAGE:
        FinishSection();
        m_container->Add(std::make_unique<CPage>());
        break;
    case Token::PRE:
        ReadPreformatted(indent);
        return;
    case Token::A:
        HandleAnchor(indent);
        break;
    case Token::EndA:
        EndLink();
        break;
    case Token::IMG:
        EnsureSection(indent);
        m_section->AddImage(m_attributes, m_container);
        break;
    case Token::MAP:
        ReadImageMap();
        return;
    case Token::FORM:
        m_form = CHTMLForm::Create(m_doc, &m_attributes);
        break;
    case Token::EndFORM:
        // Only ends the attachment of controls; a control that follows makes HandleInput create a
        // new form.
        m_form = nullptr;
        break;
    case Token::INPUT:
    case Token::SELECT:
    case Token::TEXTAREA:
        HandleInput(indent);
        break;
    // ReadTextArea reads its body as raw characters, so one arriving as a token has nothing left
    // to close and is skipped.
    case Token::EndTEXTAREA:
        break;
    case Token::TABLE:
        if (m_nesting >= kMaxNesting)
            break;
        ParseTable(indent);
        return;
    case Token::SCRIPT:
        ReadScript();
        break;
    default:
        break;
    }
    NextToken();
}

// Turns a run of P and /P tags into a single space block. The last tag decides the alignment:
// <P></P><P ALIGN=right> gives one space and a right-aligned section.
void CHTMLParser::HandleParagraph(int indent)
{
    FinishSection();
    m_container->Add(std::make_unique<CParagraphSpace>());
    // Blanks between the tags must go before the next token is read, or they would come back as
    // text and break the run.
    SkipBlanks();
    // Read before NextToken, because it depends on the current token and its attributes.
    int alignment = GetParagraphAlign();
    NextToken();
    while (m_token == Token::P || m_token == Token::EndP) {
        alignment = GetParagraphAlign();
        SkipBlanks();
        NextToken();
    }
    NewSection(indent, alignment);
}

void CHTMLParser::HandleBreak(int indent)
{
    // The new section takes the alignment of the one it breaks. In a centred paragraph m_alignment
    // may still be left, so using that would move the next line.
    const int alignment = m_section ? m_section->EnsureText() : m_alignment;
    FinishSection();
    NewSection(indent, alignment);
    m_section->SetClear(m_attributes);
}

void CHTMLParser::HandleAnchor(int indent)
{
    // Works on a copy, so that the index handed to StartLink stays right whatever the calls in the
    // loop do to m_attributes.
    const CHTMLAttributeList attributes = m_attributes;
    for (size_t i = 0; i < attributes.size(); ++i) {
        const CHTMLAttribute& a = attributes[i];
        // An anchor points at a section, so one must exist first. Names are stored in upper case
        // and must be looked up that way; a repeated name moves to the later section.
        if (a.id == Attr::NAME && !a.text.empty()) {
            EnsureSection(indent);
            if (m_anchors)
                (*m_anchors)[MakeUpper(a.text)] = m_section.get();
        } else if (a.id == Attr::HREF) {
            StartLink(attributes, i);
        }
    }
}

void CHTMLParser::HandleInput(int indent)
{
    const int token = m_token;
    EnsureSection(indent);
    // A control outside any FORM gets a form made from its own attributes. It stays current, so
    // the controls after it join it until a FORM or /FORM tag.
    if (!m_form)
        m_form = CHTMLForm::Create(m_doc, &m_attributes);
    CFormControl* control = m_section->BindFormControl(token, m_doc, m_attributes, m_container, m_form);
    // The bodies are consumed even if the control is null or of another type, which keeps them
    // from showing up as page text.
    if (token == Token::SELECT)
        ReadOptions(control);
    else if (token == Token::TEXTAREA)
        ReadTextArea(control);
}

// ---- Bodies read raw ----

void CHTMLParser::ReadTitle()
{
    // A second TITLE replaces the first. The token that ends the text stays current for
    // ParseContent to deal with.
    m_doc->Title().clear();
    NextToken();
    while (m_token == Token::Text) {
        m_doc->Title() += m_tokenText;
        NextToken();
    }
}

// Reads characters instead of tokens, so other tags inside PRE show as plain text. Each source
// line becomes a section of its own, always left-aligned, which keeps the line breaks as written.
void CHTMLParser::ReadPreformatted(int indent)
{
    FinishSection();
    const bool pushed = PushStyle();
    if (pushed) {
        CHTMLFont& top = TopStyle();
        top.face = m_doc->GetFixedFace();
        top.SetRelativeSize(m_doc, 10);
        top.fixedPitch = true;
    }
    auto newLine = [&] {
        m_section = std::make_unique<CPreformated>(indent, &TopStyle(), &m_link, 1, m_styleFlags, &m_verticalPosition);
    };
    newLine();
    static constexpr std::string_view kCloser = "</PRE>";
    static constexpr size_t kChunk = 200;
    std::string collected;
    for (;;) {
        if (collected.size() >= kCloser.size() &&
            EqualsNoCase(std::string_view(collected).substr(collected.size() - kCloser.size()), kCloser)) {
            collected.resize(collected.size() - kCloser.size());
            break;
        }
        if (m_ch == kEndOfInput)
            break;
        if (m_ch == kLineEnd) {
            m_section->AppendText(collected);
            collected.clear();
            FinishSection();
            newLine();
            NextChar();
            continue;
        }
        collected += static_cast<char>(m_ch);
        NextChar();
        if (collected.size() > kChunk) {
            // Keep the tail so that a closing tag across the cut is still seen.
            const size_t keep = kCloser.size() - 1;
            m_section->AppendText(std::string_view(collected).substr(0, collected.size() - keep));
            collected.erase(0, collected.size() - keep);
        }
    }
    m_section->AppendText(collected);
    FinishSection();
    // Popped only if the push succeeded; on a full stack the top entry belongs to someone else.
    if (pushed)
        PopStyle();
    NextToken();
}

void CHTMLParser::ReadOptions(CFormControl* control)
{
    auto* list = dynamic_cast<CListBoxFormControl*>(control);
    std::string text;
    std::string value;
    bool selected = false;
    bool inside = false;
    // The closing tag of an option may be left out, so an option is added when the next OPTION,
    // its own closing tag or the end of the list is reached. <OPTION VALUE=a>One<OPTION
    // SELECTED>Two gives "One" with value "a", then "Two" selected with an empty value. Options
    // with blank text are dropped.
    auto addOpen = [&] {
        text = Trim(text);
        if (inside && !text.empty() && list)
            list->AddOption(text, value, selected);
    };
    NextToken();
    while (m_token != Token::EndSELECT && m_token != Token::End) {
        if (m_token == Token::Text) {
            if (inside)
                text += m_tokenText;
        } else if (m_token == Token::OPTION || m_token == Token::EndOPTION) {
            addOpen();
            text.clear();
            value.clear();
            selected = false;
            inside = m_token == Token::OPTION;
            if (inside) {
                selected = HasAttribute(m_attributes, Attr::SELECTED);
                if (const CHTMLAttribute* v = FindAttribute(m_attributes, Attr::VALUE))
                    value = v->text;
            }
        }
        NextToken();
    }
    // Adds an option still open at the end. After a closing tag inside is false, so nothing is
    // added twice.
    addOpen();
    if (control)
        control->Reset();
}

// Stops in front of a line end, a '<' or the end of input and leaves that character for the
// caller. Callers test for those three first, so each call makes progress; the length limit only
// sends them round their loop again.
void CHTMLParser::ReadRawRun(std::string& out)
{
    for (size_t n = 0; n < kMaxTextRun && m_ch != kLineEnd && m_ch != '<' && m_ch != kEndOfInput; ++n) {
        out += static_cast<char>(m_ch);
        NextChar();
    }
}

void CHTMLParser::ReadTextArea(CFormControl* control)
{
    auto* area = dynamic_cast<CTextAreaFormControl*>(control);
    std::string line;
    for (;;) {
        if (m_ch == kEndOfInput)
            break;
        if (m_ch == kLineEnd) {
            if (area)
                area->AddLine(line);
            line.clear();
            NextChar();
            continue;
        }
        if (m_ch == '<') {
            std::string tag = "<";
            NextChar();
            while (m_ch != ' ' && m_ch != kLineEnd && m_ch != '>' && m_ch != kEndOfInput) {
                tag += static_cast<char>(m_ch);
                NextChar();
            }
            if (tag == "</textarea")
                break;
            line += tag;
            continue;
        }
        ReadRawRun(line);
    }
    while (m_ch != '>' && m_ch != kEndOfInput)
        NextChar();
    NextChar();
    // The last line has no line end to trigger AddLine, so it is added here unless it is empty.
    if (!line.empty() && area)
        area->AddLine(line);
    if (control)
        control->Reset();
}

void CHTMLParser::ReadImageMap()
{
    auto map = std::make_unique<CHTMLImageMap>();
    if (const CHTMLAttribute* name = FindAttribute(m_attributes, Attr::NAME))
        map->name = MakeUpper(name->text);
    // The areas are collected until /MAP. If the input ends first, the map is never handed to the
    // document and is freed on return.
    NextToken();
    while (m_token != Token::EndMAP && m_token != Token::End) {
        if (m_token == Token::AREA)
            map->AddArea(m_attributes, &m_linkCount);
        NextToken();
    }
    if (m_token == Token::EndMAP) {
        // Taken before the move, which leaves map empty; the document owns the object from then
        // on.
        CHTMLImageMap* added = map.get();
        m_doc->ImageMaps().push_back(std::move(map));
        // Only the first area gets a link window, and only if it has a target.
        if (added->GetAreaCount() > 0 && !added->GetTarget(0).empty())
            CreateLinkWindow(added->GetTarget(0), added->GetLinkIndex(0), m_section.get());
    }
    NextToken();
}

void CHTMLParser::ReadScript()
{
    std::string language;
    if (const CHTMLAttribute* l = FindAttribute(m_attributes, Attr::LANGUAGE))
        language = l->text;
    std::string script;
    for (;;) {
        if (m_ch == kEndOfInput)
            break;
        if (m_ch == kLineEnd) {
            script += '\n';
            NextChar();
            continue;
        }
        if (m_ch == '<') {
            std::string tag = "<";
            NextChar();
            // Seven characters are enough for "/SCRIPT"; with the brackets that makes the nine of
            // the closing tag. Or-ing with 0x20 folds capitals to small letters for the range
            // test. In "a<b" the collected "<b" is not the closing tag and goes back into the
            // script unchanged.
            for (int n = 0; n < 7 && (((m_ch | 0x20) >= 'a' && (m_ch | 0x20) <= 'z') || m_ch == '/'); ++n) {
                tag += static_cast<char>(m_ch);
                NextChar();
            }
            if (m_ch == '>') {
                tag += '>';
                NextChar();
            }
            if (EqualsNoCase(tag, "</SCRIPT>"))
                break;
            script += tag;
            continue;
        }
        ReadRawRun(script);
    }
    // Without a hook the script is still read to its end and dropped, so its source does not
    // appear on the page. An unclosed script is handed over as far as it goes.
    if (m_doc->scriptHook)
        m_doc->scriptHook(m_doc, language, script);
}
