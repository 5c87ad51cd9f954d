#pragma once
// The field objects a form layout's records show: a side table beside the layout (one
// slot per record, in record order), so that nothing is ever written into the layout
// itself. A record whose field name the module does not know binds nothing; it shows
// no value and takes no entry.

#include "core/FormLayout.h"
#include "core/TaxModuleInterface.h"

#include <vector>

struct LayoutBinding
{
    std::vector<CFormField*> fields; // parallel to FormLayout::items; null for none
    int unknownNames = 0;            // field records whose name the module does not know

    CFormField* FieldOf(size_t index) const { return index < fields.size() ? fields[index] : nullptr; }
};

// Binds every field record of the layout to the copy's field of that name and
// occurrence (a choice record: occurrence 0, plus its field offset).
LayoutBinding BindLayoutFields(const FormLayout& layout, CFormCopy* copy, WORD form, CFormManager* forms);
