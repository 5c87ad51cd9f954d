#include "html/SectionList.h"

#include "html/HTMLDocument.h"
#include "html/ListItems.h"

#include <algorithm>

CSectionList::CSectionList(CHTMLDocument* owner, const CSectionList& source) : m_owner(owner)
{
    CopyBlocksFrom(source);
}

void CSectionList::CopyBlocksFrom(const CSectionList& source)
{
    baseSize = source.baseSize;
    for (const auto& block : source.m_blocks) {
        std::unique_ptr<CSectionBase> copy = block->CreateSameClass();
        if (!copy || !copy->CopyFrom(m_owner, *block))
            continue;
        copy->SetDocument(m_owner);
        m_blocks.push_back(std::move(copy));
    }
}

CSectionList::~CSectionList()
{
    DeleteAll();
    m_margins.Reset();
}

void CSectionList::DeleteAll()
{
    while (!m_blocks.empty())
        m_blocks.pop_back();
}

void CSectionList::Add(std::unique_ptr<CSectionBase> block)
{
    if (!block)
        return;
    if (auto* pre = dynamic_cast<CPreformated*>(block.get()); pre && pre->GetText().empty())
        pre->AppendText(" ");
    block->SetDocument(m_owner);
    m_blocks.push_back(std::move(block));
}

void CSectionList::SetOwner(CHTMLDocument* owner)
{
    m_owner = owner;
}

void CSectionList::ApplyDocumentStyle()
{
    for (auto& block : m_blocks)
        block->ApplyDocumentStyle();
}

CSectionBase* CSectionList::GetBlockAt(int y, int* blockTop, int* index) const
{
    int top = 0;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        const int height = m_blocks[i]->GetHeight();
        if (top + height > y) {
            if (blockTop)
                *blockTop = top;
            if (index)
                *index = static_cast<int>(i);
            return m_blocks[i].get();
        }
        top += height;
    }
    return nullptr;
}

int CSectionList::Layout(CDC* dc, int top, int width, int* maxRight, int* charIndex)
{
    m_margins.Reset();
    m_margins.SetBounds(0, width);
    m_margins.width = width;
    m_layoutTop = top;
    m_firstChar = *charIndex;
    int total = 0;
    *maxRight = 0;
    for (size_t i = 0; i < m_blocks.size();) {
        int right = 0;
        int height = 0;
        try {
            height = m_blocks[i]->Layout(dc, top + total, &m_margins, &right, charIndex);
        } catch (const std::exception&) {
            // A block that cannot be laid out is dropped; the rest of the page stands.
            m_blocks.erase(m_blocks.begin() + static_cast<long>(i));
            continue;
        }
        total += height;
        *maxRight = std::max(*maxRight, right);
        ++i;
    }
    m_charCount = *charIndex - m_firstChar;
    // Floats (images, tables) that reach below the last block extend the list.
    return std::max(total, m_margins.FloatBottom() - top);
}

int CSectionList::MeasureHeight(CDC* dc, int width)
{
    const int generation = m_owner ? m_owner->GetLayoutGeneration() : -1;
    if (generation >= 0 && generation == m_measureGeneration && width == m_measureWidth)
        return m_measureHeight;
    int right = 0;
    int charIndex = 0;
    const int height = Layout(dc, 0, width, &right, &charIndex);
    m_measureGeneration = generation;
    m_measureWidth = width;
    m_measureHeight = height;
    return height;
}

void CSectionList::GetWidthRange(CDC* dc, int* minWidth, int* maxWidth)
{
    const int generation = m_owner ? m_owner->GetLayoutGeneration() : -1;
    if (generation >= 0 && generation == m_rangeGeneration) {
        *minWidth = m_rangeMin;
        *maxWidth = m_rangeMax;
        return;
    }
    int widest = 0;
    int longest = 0;
    for (auto& block : m_blocks) {
        int lo = 0;
        int hi = 0;
        block->GetWidthRange(dc, &lo, &hi);
        widest = std::max(widest, lo);
        longest = std::max(longest, hi);
    }
    *minWidth = m_rangeMin = widest;
    *maxWidth = m_rangeMax = longest;
    m_rangeGeneration = generation;
}

int CSectionList::Paint(CDC* dc, const CRect& clip, int viewWidth, int x, int y)
{
    m_margins.SetBounds(x, x + m_margins.width);
    m_margins.viewWidth = viewWidth;
    for (auto& block : m_blocks)
        y = block->Paint(dc, clip, &m_margins, x, y);
    return y;
}

bool CSectionList::HitTestLink(CDC* dc, int x, int y, CHTMLLink& out, CFormControl** imageInput)
{
    out.Clear();
    if (imageInput)
        *imageInput = nullptr;
    int top = 0;
    for (auto& block : m_blocks) {
        if (y >= top && y < top + block->GetExtent()) {
            if (block->HitTestLink(dc, x, y - top, out, imageInput))
                return true;
        }
        top += block->GetHeight();
    }
    return false;
}

void CSectionList::DrawLinkFocus(CDC* dc, int x, int y, const CHTMLLink& link)
{
    for (auto& block : m_blocks) {
        block->DrawLinkFocus(dc, x, y, link);
        y += block->GetHeight();
    }
}

void CSectionList::GetLinkExtent(CDC* dc, int* top, int* bottom, const CHTMLLink& link)
{
    for (auto& block : m_blocks)
        block->GetLinkExtent(dc, top, bottom, link);
}

int CSectionList::HitTestChar(CDC* dc, int x, int y, int* charX, int* lineTop, int* lineHeight, CSectionList** owner)
{
    int blockTop = 0;
    CSectionBase* block = GetBlockAt(y, &blockTop, nullptr);
    if (!block)
        return -1;
    const int index = block->HitTestChar(dc, x, y - blockTop, charX, lineTop, lineHeight, owner);
    if (index >= 0) {
        *lineTop += blockTop;
        if (owner && !*owner)
            *owner = this;
    }
    return index;
}

int CSectionList::FindText(int from, std::string_view text, bool matchCase)
{
    for (auto& block : m_blocks) {
        const int found = block->FindText(from, text, matchCase);
        if (found != -1)
            return found;
    }
    return -1;
}

bool CSectionList::GetCharPos(CDC* dc, int index, int* x, int* y)
{
    for (auto& block : m_blocks) {
        if (block->GetCharPos(dc, index, x, y))
            return true;
    }
    return false;
}

bool CSectionList::GetCharAt(int index, char* ch, CSectionBase** block)
{
    if (index < m_firstChar || index > m_firstChar + m_charCount)
        return false;
    for (auto& b : m_blocks) {
        if (b->GetCharAt(index, ch, block))
            return true;
    }
    return false;
}
