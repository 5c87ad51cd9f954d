#pragma once
// The attribute record of a parsed tag and the lookups over a tag's attribute list, and
// the link record that names where a run of page text leads.

#include <string>
#include <string_view>
#include <vector>

// One attribute as the tokenizer read it: its id (MarkupTables.h), its value read as a
// number, and its value as text.
struct CHTMLAttribute
{
    int id = 0;
    int number = 0;
    std::string text;
};

// A tag's attributes in the order the tag gives them.
using CHTMLAttributeList = std::vector<CHTMLAttribute>;

// The first attribute with that id, or null.
const CHTMLAttribute* FindAttribute(const CHTMLAttributeList& list, int id);
// Copies the first attribute with that id into out; false (out unchanged) when none.
bool FindAttribute(const CHTMLAttributeList& list, int id, CHTMLAttribute& out);
bool HasAttribute(const CHTMLAttributeList& list, int id);
// Copies the attribute at a valid index into out.
void GetAttributeAt(const CHTMLAttributeList& list, int index, CHTMLAttribute& out);

// A link: its target (empty: no link), its target frame and its number on the page
// (counted from 1 in page order).
class CHTMLLink
{
public:
    std::string target;
    std::string frame;
    short index = 0;

    void Set(std::string_view linkTarget, std::string_view linkFrame, short linkIndex)
    {
        target = linkTarget;
        frame = linkFrame;
        index = linkIndex;
    }
    void Clear()
    {
        target.clear();
        frame.clear();
        index = 0;
    }
    bool HasTarget() const { return !target.empty(); }
    void CopyFrom(const CHTMLLink* other)
    {
        if (other)
            *this = *other;
    }
};
