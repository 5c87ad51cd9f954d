#include "forms/CopyStepping.h"

#include <cstring>

namespace {

bool IsForm4562(CFormManager* forms, WORD form)
{
    char name[kModuleNameSize] = {};
    forms->GetFormName(name, form);
    return std::strncmp(name, "USF4562", sizeof name) == 0;
}

} // namespace

CopyCounts GetCopyCounts(CFormManager* forms, WORD form, CFormCopy* shown)
{
    CopyCounts counts;
    if (!forms)
        return counts;
    CFormCopy* parent = shown ? shown->GetParent() : nullptr;
    if (forms->HasFederalParentForms(form)) {
        counts.federalParents = true;
        counts.count = parent ? forms->GetChildCopyCount(parent, form) : 0;
        counts.maximum = parent ? forms->GetMaxChildCopiesAt(parent->GetFormId(), parent->GetPosition()) : 0;
    } else if (forms->HasParentForms(form) && parent) {
        counts.count = forms->GetChildCopyCount(parent, form);
        counts.maximum = forms->GetMaxChildCopies(parent->GetFormId(), form);
    } else {
        counts.count = forms->GetCopyCount(form);
        counts.maximum = forms->GetMaxCopies(form);
    }
    return counts;
}

CFormCopy* StepCopy(CFormManager* forms, WORD form, CFormCopy* current, bool next)
{
    if (!forms || !current)
        return current;
    CFormCopy* parent = current->GetParent();
    if (parent && !IsForm4562(forms, form)) {
        const WORD n = forms->GetChildCopyCount(parent, form);
        if (next) {
            for (WORD i = 1; i + 1 <= n; ++i)
                if (forms->GetChildCopy(parent, form, i) == current)
                    return forms->GetChildCopy(parent, form, static_cast<WORD>(i + 1));
        } else {
            for (WORD i = n; i >= 2; --i)
                if (forms->GetChildCopy(parent, form, i) == current)
                    return forms->GetChildCopy(parent, form, static_cast<WORD>(i - 1));
        }
        return current;
    }
    const WORD position = current->GetPosition();
    CFormCopy* result = nullptr;
    if (next && position < forms->GetCopyCount(form))
        result = forms->GetCopyAt(form, static_cast<WORD>(position + 1));
    else if (!next && position > 1)
        result = forms->GetCopyAt(form, static_cast<WORD>(position - 1));
    return result ? result : current;
}

CopyCommandStates GetViewCopyStates(CFormManager* forms, WORD form, WORD copyNumber)
{
    CopyCommandStates states;
    if (!forms)
        return states;
    CFormCopy* copy = forms->GetCopy(form, copyNumber);
    const CopyCounts counts = GetCopyCounts(forms, form, copy);
    const WORD position = copy ? copy->GetPosition() : 0;
    states.newCopy = !counts.federalParents && counts.count < counts.maximum;
    states.previous = copy && position > 1;
    states.next = !counts.federalParents && position < counts.count;
    return states;
}

CopyCommandStates GetToolBarCopyStates(CFormManager* forms, WORD form, WORD copyNumber)
{
    CopyCommandStates states;
    if (!forms)
        return states;
    CFormCopy* copy = forms->GetCopy(form, copyNumber);
    CFormCopy* parent = copy ? copy->GetParent() : nullptr;
    const bool f4562 = IsForm4562(forms, form);
    const bool federalParents = forms->HasFederalParentForms(form) != FALSE;
    const CopyCounts counts = GetCopyCounts(forms, form, copy);
    states.newCopy = !federalParents && counts.count < counts.maximum;

    WORD count = 0;
    if ((federalParents || (forms->HasParentForms(form) && parent)) && !f4562)
        count = parent ? forms->GetChildCopyCount(parent, form) : 0;
    else
        count = forms->GetCopyCount(form);
    const WORD position = copy ? copy->GetPosition() : 0;

    bool atStart = position < 2;
    if (parent && copy && !f4562)
        if (CFormCopy* first = forms->GetChildCopy(parent, form, 1))
            atStart = first == copy;
    bool atEnd = position >= count;
    if (parent && copy)
        if (CFormCopy* last = forms->GetChildCopy(parent, form, count))
            atEnd = last == copy;
    states.previous = !federalParents && copy && !atStart;
    states.next = !federalParents && copy && !atEnd;
    return states;
}
