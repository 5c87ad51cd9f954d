#include "html/HTMLAttribute.h"

const CHTMLAttribute* FindAttribute(const CHTMLAttributeList& list, int id)
{
    for (const auto& attribute : list) {
        if (attribute.id == id)
            return &attribute;
    }
    return nullptr;
}

bool FindAttribute(const CHTMLAttributeList& list, int id, CHTMLAttribute& out)
{
    if (const CHTMLAttribute* found = FindAttribute(list, id)) {
        out = *found;
        return true;
    }
    return false;
}

bool HasAttribute(const CHTMLAttributeList& list, int id)
{
    return FindAttribute(list, id) != nullptr;
}

void GetAttributeAt(const CHTMLAttributeList& list, int index, CHTMLAttribute& out)
{
    if (index >= 0 && index < static_cast<int>(list.size()))
        out = list[static_cast<size_t>(index)];
}
