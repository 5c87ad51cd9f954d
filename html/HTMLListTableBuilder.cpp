// The nested builders of the page parser: lists (OL, UL, DIR, MENU, DL, BLOCKQUOTE) and
// tables. They call the content builder back for list items and cells.

#include "html/HTMLDocument.h"
#include "html/HTMLParser.h"
#include "html/HTMLTable.h"
#include "html/ListItems.h"
#include "platform/system/Text.h"

namespace {

bool IsListCloser(int token)
{
    return CHTMLTokenizer::IsOneOf(
        token, {Token::EndOL, Token::EndUL, Token::EndDIR, Token::EndMENU, Token::EndDL, Token::EndBLOCKQUOTE});
}

} // namespace

void CHTMLParser::ParseList(int depth, int listKind)
{
    NestingLevel level(m_nesting);
    int itemNumber = 1;
    char numbering = '1';
    bool plain = false;
    if (listKind == Token::OL) {
        if (const CHTMLAttribute* start = FindAttribute(m_attributes, Attr::START); start && start->number >= 0)
            itemNumber = start->number;
        if (const CHTMLAttribute* type = FindAttribute(m_attributes, Attr::TYPE); type && !type->text.empty())
            numbering = type->text[0];
    } else if (listKind == Token::UL) {
        plain = HasAttribute(m_attributes, Attr::PLAIN);
    }
    int itemDepth = depth;
    FinishSection();
    NextToken();
    if (IsListCloser(m_token)) {
        NextToken();
        return;
    }
    while (!IsListCloser(m_token) && m_token != Token::End) {
        switch (m_token) {
        case Token::HR:
            FinishSection();
            m_container->Add(std::make_unique<CHorzLine>(m_attributes));
            NextToken();
            break;
        case Token::OL:
        case Token::UL:
        case Token::DIR:
        case Token::MENU:
        case Token::DL:
            if (m_nesting < kMaxNesting)
                ParseList(depth + 1, m_token);
            else
                NextToken();
            break;
        case Token::BLOCKQUOTE:
            FinishSection();
            if (m_nesting < kMaxNesting)
                ParseList(depth + 1, Token::BLOCKQUOTE);
            else
                NextToken();
            break;
        case Token::LI:
            FinishSection();
            if (listKind == Token::OL) {
                m_section = std::make_unique<COListItem>(depth, itemNumber, numbering, &TopStyle(), &m_link,
                                                         m_styleFlags, &m_verticalPosition);
                ++itemNumber;
            } else {
                auto item =
                    std::make_unique<CUListItem>(depth, &TopStyle(), &m_link, m_styleFlags, &m_verticalPosition);
                item->SetPlain(plain);
                m_section = std::move(item);
            }
            itemDepth = depth;
            SkipBlanks();
            NextToken();
            if (m_token == Token::P)
                NextToken();
            break;
        case Token::DT:
        case Token::DD:
            FinishSection();
            itemDepth = m_token == Token::DT ? depth - 1 : depth;
            m_section =
                std::make_unique<CDListItem>(itemDepth, &TopStyle(), &m_link, m_styleFlags, &m_verticalPosition);
            NextToken();
            break;
        case Token::CENTER:
        case Token::DIV:
            // Inside a list these change no alignment; what follows them up to the list's
            // end is content, not items.
            NextToken();
            OpenScope({Token::EndOL, Token::EndUL, Token::EndDIR, Token::EndMENU, Token::EndDL, Token::EndBLOCKQUOTE,
                       Token::End});
            ParseContent(itemDepth);
            CloseScope({Token::EndOL, Token::EndUL, Token::EndDIR, Token::EndMENU, Token::EndDL, Token::EndBLOCKQUOTE,
                        Token::End});
            break;
        case Token::TABLE:
            if (m_section)
                m_section->EnsureText();
            if (m_nesting < kMaxNesting)
                ParseTable(itemDepth);
            else
                NextToken();
            break;
        default:
            if (IsHandledTag(m_token))
                HandleTag(itemDepth);
            else if (IsOpen(m_token))
                return; // an outer call's token (a cell's TD, the table's end): left for it
            else
                NextToken();
            break;
        }
    }
    FinishSection();
    if (IsListCloser(m_token))
        NextToken();
}

void CHTMLParser::EnterCell()
{
    OpenScope({Token::EndTABLE, Token::TD, Token::TR, Token::EndTR, Token::TH, Token::EndTH, Token::EndTD,
               Token::CAPTION, Token::EndCAPTION});
}

void CHTMLParser::LeaveCell()
{
    CloseScope({Token::EndTABLE, Token::TD, Token::TR, Token::EndTR, Token::TH, Token::EndTH, Token::EndTD,
                Token::CAPTION, Token::EndCAPTION});
}

int CHTMLParser::GetAlignAttribute() const
{
    if (const CHTMLAttribute* align = FindAttribute(m_attributes, Attr::ALIGN)) {
        const std::string value = MakeLower(align->text);
        if (value == "left")
            return 1;
        if (value == "center")
            return 2;
        if (value == "right")
            return 3;
    }
    return 0;
}

int CHTMLParser::GetVAlignAttribute(int defaultValue) const
{
    if (const CHTMLAttribute* valign = FindAttribute(m_attributes, Attr::VALIGN)) {
        const std::string value = MakeLower(valign->text);
        if (value == "top")
            return 0;
        if (value == "middle")
            return 1;
        if (value == "bottom")
            return 2;
    }
    return defaultValue;
}

int CHTMLParser::GetCellParagraphAlign() const
{
    const int align = GetAlignAttribute();
    return align ? align : m_alignment;
}

void CHTMLParser::FinishCell(std::unique_ptr<CTableCell>& cell, CTableRow* row)
{
    if (!m_container)
        return;
    FinishSection();
    if (cell && m_container == cell->content.get()) {
        if (row) {
            row->cells.push_back(std::move(cell));
        } else {
            ForgetAnchorsIn(*cell->content);
            cell.reset();
        }
    }
    m_container = nullptr;
}

void CHTMLParser::ParseTable(int indent)
{
    NestingLevel level(m_nesting);
    if (m_inLink)
        EndLink();
    const int savedTop = TopIndex();
    CSectionList* parent = m_container;
    const int savedAlignment = m_alignment;
    const short savedFlags = m_styleFlags;
    FinishSection();
    m_container = nullptr;

    auto table = std::make_unique<CHTMLTable>(m_doc, m_attributes, m_alignment, parent, indent);
    std::unique_ptr<CTableRow> row;
    std::unique_ptr<CTableCell> cell;
    int rowAlignment = 0;
    int rowVAlignment = 1;
    auto popStyles = [&] {
        while (TopIndex() > savedTop)
            PopStyle();
    };
    NextToken();
    while (m_token != Token::EndTABLE && m_token != Token::End) {
        switch (m_token) {
        case Token::TD:
        case Token::TH: {
            const bool header = m_token == Token::TH;
            if (m_inLink)
                EndLink();
            popStyles();
            m_styleFlags = savedFlags;
            if (!row) {
                row = std::make_unique<CTableRow>();
                rowAlignment = 0;
                rowVAlignment = 1;
            } else {
                FinishCell(cell, row.get());
            }
            if (header) {
                m_alignment = rowAlignment ? rowAlignment : 2;
                m_styleFlags |= StyleBit::Bold;
                table->SetHeaderRow(row.get());
            } else {
                m_alignment = rowAlignment ? rowAlignment : 1;
                m_styleFlags &= ~StyleBit::Bold;
            }
            if (int own = GetAlignAttribute())
                m_alignment = own;
            if (cell)
                ForgetAnchorsIn(*cell->content);
            cell = std::make_unique<CTableCell>(m_doc, GetVAlignAttribute(rowVAlignment), m_attributes);
            m_container = cell->content.get();
            SkipBlanks();
            NextToken();
            if (m_token == Token::P) {
                m_alignment = GetCellParagraphAlign();
                NextToken();
            }
            EnterCell();
            ParseContent(0);
            LeaveCell();
            break;
        }
        case Token::EndTD:
        case Token::EndTH:
            FinishCell(cell, row.get());
            NextToken();
            break;
        case Token::TR:
            if (m_inLink)
                EndLink();
            if (row) {
                FinishCell(cell, row.get());
                table->AddRow(std::move(row));
            }
            row = std::make_unique<CTableRow>();
            rowAlignment = GetAlignAttribute();
            rowVAlignment = GetVAlignAttribute(1);
            row->align = rowAlignment;
            row->valign = rowVAlignment;
            row->ReadAttributes(m_attributes);
            NextToken();
            break;
        case Token::EndTR:
            if (m_inLink)
                EndLink();
            if (row) {
                FinishCell(cell, row.get());
                table->AddRow(std::move(row));
            }
            NextToken();
            break;
        case Token::CAPTION:
            if (m_inLink)
                EndLink();
            popStyles();
            m_styleFlags = savedFlags;
            FinishCell(cell, row.get());
            if (const CHTMLAttribute* align = FindAttribute(m_attributes, Attr::ALIGN))
                table->SetCaptionOnTop(MakeLower(align->text) != "bottom");
            m_container = table->GetCaptionList();
            m_alignment = 2;
            NextToken();
            EnterCell();
            ParseContent(0);
            LeaveCell();
            FinishSection();
            m_container = nullptr;
            if (m_token == Token::EndCAPTION)
                NextToken();
            break;
        case Token::Text: {
            // Text outside any cell stands above the table.
            CSectionList* saved = m_container;
            m_container = parent;
            EnterCell();
            ParseContent(0);
            LeaveCell();
            FinishSection();
            m_container = saved;
            break;
        }
        default:
            NextToken();
            break;
        }
    }
    if (m_inLink)
        EndLink();
    popStyles();
    FinishCell(cell, row.get());
    if (cell) {
        ForgetAnchorsIn(*cell->content);
        cell.reset();
    }
    if (row)
        table->AddRow(std::move(row));
    m_container = parent;
    parent->Add(std::move(table));
    m_styleFlags = savedFlags;
    m_alignment = savedAlignment;
    NextToken();
}
