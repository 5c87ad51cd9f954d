#include "forms/LayoutBinding.h"

LayoutBinding BindLayoutFields(const FormLayout& layout, CFormCopy* copy, WORD form, CFormManager* forms)
{
    LayoutBinding binding;
    binding.fields.assign(layout.items.size(), nullptr);
    if (!copy || !forms)
        return binding;
    for (size_t i = 0; i < layout.items.size(); ++i) {
        const LayoutItem& item = layout.items[i];
        if (!item.IsField() || item.IsExitPlace())
            continue;
        const WORD occurrence = item.type == kLayoutChoice ? 0 : static_cast<WORD>(item.occurrence);
        const WORD found = forms->FindField(form, item.name.c_str(), occurrence);
        if (found == 0) {
            // Binding such a record to some other field (the first one) would let typing
            // there overwrite that field, and print its value in the wrong box.
            ++binding.unknownNames;
            continue;
        }
        const int id = item.type == kLayoutChoice ? found + item.fieldOffset : found;
        if (id > 0 && id <= 0xFFFF)
            binding.fields[i] = copy->GetField(static_cast<WORD>(id));
    }
    return binding;
}
