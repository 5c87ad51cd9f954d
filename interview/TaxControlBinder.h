#pragma once
// CTaxControlBinder: how a page's INPUT becomes a tax-bound control. It reads the
// input's FIELD binding against the page's form context (form, field and occurrence,
// copy position), chooses the control by TYPE and the bound field's type, and sets the
// control up for its field: the mask, entry type, length limit and text of an edit, the
// choices of a list, the mark of a radio button or check box, the script, form, colours
// and font of a push button, the copies of a copy list. Inputs it does not take
// (text boxes without a field, SELECT, TEXTAREA ...) are left to the page engine.

#include "html/FormControls.h"

class CFormCopy;
class CFormField;
class CFormManager;

// An INPUT's FIELD binding resolved against a form manager and the page's copy.
struct FieldBinding
{
    WORD form = 0;
    WORD field = 0;
    WORD occurrence = 0;
    CFormCopy* copy = nullptr;
    CFormField* object = nullptr; // null: the input is not bound
};
// value: FORM.NAME, FORM.NAME(occurrence), optionally ",position" (upper-cased first).
FieldBinding ResolveFieldBinding(const std::string& value, CFormManager* forms, CFormCopy* pageCopy);

class CTaxControlBinder : public CPageControlBinder
{
public:
    CFormControl* MakeControl(CSection& section, int tagId, CHTMLDocument* doc, const CHTMLAttributeList& attributes,
                              CSectionList* list, CHTMLForm* form, int position, bool* handled) override;
};

// The one binder of the program; InstallTaxControlBinder makes it every page view's.
CTaxControlBinder& TheTaxControlBinder();
void InstallTaxControlBinder();
