#include "interview/TaxControlSupport.h"

#include "core/TaxModuleInterface.h"
#include "html/HTMLWnd.h"
#include "html/PageViewSeams.h"
#include "ui/Messages.h"

CHTMLWnd* PageViewOf(const CWnd* control)
{
    return control ? dynamic_cast<CHTMLWnd*>(control->GetParent()) : nullptr;
}

CWnd* ViewOf(const CWnd* control)
{
    CHTMLWnd* page = PageViewOf(control);
    return page ? page->GetParent() : nullptr;
}

bool IsInterviewView(const CWnd* view)
{
    auto* owner = dynamic_cast<const CPageViewOwner*>(view);
    return owner && owner->IsInterviewView();
}

bool RecordFocus(const CWnd* window, CFormCopy* copy, CFormField* field, CFormControl* control)
{
    CHTMLWnd* page = PageViewOf(window);
    CWnd* view = page ? page->GetParent() : nullptr;
    if (!view || !field || !copy)
        return false;
    // The record names the field being edited, whatever copy it belongs to: the commit
    // stores through it, so a field of another form than the page's is not lost.
    page->GetDocument().SetFocus(field, control);
    // The form beside the page shows only the page's own copy.
    if (page->GetDocument().GetFormCopy() != copy)
        return false;
    view->SendMessage(UWM_GOTOFIELD, field->GetFieldId(), copy->GetFormId());
    return true;
}

void RecordFocusLeft(const CWnd* window, const CWnd* newWnd)
{
    CHTMLWnd* page = PageViewOf(window);
    CWnd* view = page ? page->GetParent() : nullptr;
    // The keyboard gone to a dialog, a menu or another program comes back to this box: the
    // form below keeps its mirror meanwhile.
    if (!view || !newWnd || newWnd->GetTopLevelParent() != window->GetTopLevelParent())
        return;
    view->SendMessage(UWM_PAGEFIELDLEFT);
}

namespace {

void SendFieldChanged(const CWnd* window, WPARAM kind, CFormCopy* copy, CFormField* field, const char* text,
                      int choice)
{
    CWnd* view = ViewOf(window);
    if (!view)
        return;
    FieldChangedInfo info;
    info.formNumber = copy ? copy->GetFormId() : 0;
    info.field = field;
    info.text = text;
    info.choiceIndex = choice;
    view->SendMessage(UWM_FIELDCHANGED, kind, reinterpret_cast<LPARAM>(&info));
}

} // namespace

void NotifyFieldChanged(const CWnd* window, CFormCopy* copy, CFormField* field, const char* text, int choice)
{
    SendFieldChanged(window, 0, copy, field, text, choice);
}

void NotifyFieldStored(const CWnd* window, CFormCopy* copy, CFormField* field)
{
    SendFieldChanged(window, kFieldStored, copy, field, nullptr, 0);
}
