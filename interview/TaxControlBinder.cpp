#include "interview/TaxControlBinder.h"

#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModuleInterface.h"
#include "html/HTMLDocument.h"
#include "html/HTMLForm.h"
#include "html/MarkupTables.h"
#include "html/PageViewSeams.h"
#include "html/PageWindowHost.h"
#include "html/Section.h"
#include "interview/TaxComboBox.h"
#include "interview/TaxEdit.h"
#include "interview/TaxFormControls.h"
#include "interview/TaxMarkButtons.h"
#include "interview/TaxPushButton.h"
#include "interview/TaxTreeCtrl.h"
#include "platform/system/Text.h"
#include "ui/Messages.h"

#include <cstdlib>

namespace {

constexpr int kDefaultTextLimit = 25;
constexpr const char* kPinFields[] = {"TPSSPIN", "SPSSPIN", "EROPIN", "TPPYPIN", "SPPYPIN"};

std::string AttributeText(const CHTMLAttributeList& attributes, int id)
{
    const CHTMLAttribute* a = FindAttribute(attributes, id);
    return a ? a->text : std::string();
}

// The five PIN fields of the federal e-file worksheet take five digits.
bool IsPinField(CFormManager* forms, CFormCopy* copy, WORD field)
{
    if (!forms || !copy || !forms->IsFederal() || copy->GetFormId() != forms->FindForm("USWEFWKSHT"))
        return false;
    for (const char* name : kPinFields) {
        if (forms->FindField(copy->GetFormId(), name, 0) == field)
            return true;
    }
    return false;
}

struct EditShape
{
    const char* mask;
    int limit;
};

EditShape ShapeOf(WORD type)
{
    switch (type) {
    case FIELD_MONEY:
        return {"###########", 11};
    case FIELD_INTEGER:
        return {"#########", 9};
    case FIELD_DATE:
        return {"##/##/####", 10};
    case FIELD_DECIMAL:
        return {"#######", 8};
    case FIELD_SSN:
        return {"###-##-####", 11};
    case FIELD_EIN:
        return {"##-#######", 10};
    case FIELD_PHONE:
        return {"(###)###-####", 13};
    default:
        return {"", 0};
    }
}

bool IsEditType(WORD type)
{
    return (type >= FIELD_MONEY && type <= FIELD_DECIMAL) || (type >= FIELD_TEXT && type <= FIELD_PHONE);
}

void SetUpEdit(CTaxEditFormControl& control, const FieldBinding& binding, CHTMLDocument* doc,
               const CHTMLAttributeList& attributes)
{
    CTaxEdit* edit = control.GetEdit();
    if (!edit)
        return;
    const WORD type = binding.object->GetType();
    edit->SetField(binding.object);
    edit->SetCopy(binding.copy);
    edit->SetEntryType(type);
    EditShape shape = ShapeOf(type);
    if (type == FIELD_INTEGER && IsPinField(doc->GetFormManager(), binding.copy, binding.field))
        shape = {"#####", 5};
    int limit = shape.limit;
    if (type == FIELD_TEXT) {
        // MAXLENGTH, else the length the view's form gives the field, else 25.
        if (const CHTMLAttribute* max = FindAttribute(attributes, Attr::MAXLENGTH))
            limit = max->number;
        else if (CWnd* page = edit->GetParent(); page && page->GetParent())
            limit = static_cast<int>(
                page->GetParent()->SendMessage(UWM_LOCATEFIELD, 0, reinterpret_cast<LPARAM>(binding.object)));
        if (limit <= 0)
            limit = kDefaultTextLimit;
    }
    edit->SetMask(shape.mask);
    edit->LimitText(limit);
    edit->UpdateFromField();
}

void SetUpCombo(CTaxComboBoxFormControl& control, const FieldBinding& binding)
{
    CTaxComboBox* combo = control.GetCombo();
    if (!combo)
        return;
    combo->Bind(binding.copy, binding.object);
    const int count = binding.object->GetChoiceCount();
    for (int i = 0; i < count; ++i) {
        char label[kChoiceLabelSize] = {};
        binding.object->GetChoiceLabel(i, label, kChoiceLabelSize);
        combo->AddString(label);
    }
    if (binding.object->GetChoiceIndex() >= 0)
        combo->SetCurSel(binding.object->GetChoiceIndex());
}

// The font and colours of a button from the text around it (the block's last style).
void StyleButton(CDIBButton& button, const CSection& section, const CHTMLAttributeList& attributes, bool colours)
{
    const auto& runs = section.GetRuns().runs;
    const CHTMLFont* style = runs.empty() ? nullptr : &runs.back().style;
    COLORREF color = style ? style->color : 0;
    COLORREF parsed = 0;
    if (colours && ParseColor(AttributeText(attributes, Attr::COLOR), parsed))
        color = parsed;
    button.SetTextColor(color);
    if (colours && ParseColor(AttributeText(attributes, Attr::ROCOLOR), parsed))
        button.SetHoverTextColor(parsed);
    if (style && !style->face.empty())
        button.SetFont(style->face, style->pointSize, (style->styleBits & StyleBit::Bold) != 0,
                       (style->styleBits & StyleBit::Italic) != 0);
}

// A radio button starts a tab group unless the nearest radio button before it (other
// windows between them do not count) belongs to an input of the same NAME.
bool StartsRadioGroup(CTaxRadioButton& button, const std::string& name)
{
    for (CWnd* w = button.GetWindow(GW_HWNDPREV); w; w = w->GetWindow(GW_HWNDPREV)) {
        if (auto* previous = dynamic_cast<CTaxRadioButton*>(w))
            return !previous->GetControl() || previous->GetControl()->GetName() != name;
    }
    return true;
}

void SetUpPushButton(CTaxButtonFormControl& control, const FieldBinding& binding, CHTMLDocument* doc,
                     const CSection& section, const CHTMLAttributeList& attributes)
{
    CTaxPushButton* button = control.GetButton();
    if (!button)
        return;
    const std::string caption = button->GetText();
    if (caption == "Yes" || caption == "No" || caption == "Continue")
        button->SetText("&" + caption);
    if (binding.object) {
        button->Bind(binding.copy, binding.object);
        auto* host = dynamic_cast<CPageWindowHost*>(doc->GetHost());
        if (binding.object->GetCheck() && host && !host->GetFocusChild())
            host->SetFocusChild(control.GetWindow());
    }
    button->SetScript(AttributeText(attributes, Attr::SCRIPT));
    if (CFormManager* forms = doc->GetFormManager(); forms && FindAttribute(attributes, Attr::FORM)) {
        const std::string value = MakeUpper(AttributeText(attributes, Attr::FORM));
        const WORD form = forms->FindForm(GetToken(value, 1, ',').c_str());
        const long position = std::strtol(GetToken(value, 2, ',').c_str(), nullptr, 10);
        CFormCopy* copy = form ? forms->GetCopyAt(form, static_cast<WORD>(position > 0 ? position : 1)) : nullptr;
        if (copy)
            button->SetForm(doc->GetFormModule(), copy);
    }
    StyleButton(*button, section, attributes, true);
    button->UpdateCopyListButtons();
}

void SetUpCopyList(CTaxCopyListFormControl& control, CHTMLDocument* doc, const CHTMLAttributeList& attributes)
{
    CTaxTreeCtrl* tree = control.GetTree();
    CFormManager* forms = doc->GetFormManager();
    if (!tree || !forms)
        return;
    CFormCopy* current = doc->GetFormCopy();
    if (FindAttribute(attributes, Attr::FORM)) {
        const WORD form = forms->FindForm(MakeUpper(AttributeText(attributes, Attr::FORM)).c_str());
        if (!form)
            return;
        // Copies of the page's own form are listed under the same parent.
        CFormCopy* parent = current && current->GetFormId() == form ? current->GetParent() : nullptr;
        tree->FillCopies(doc->GetFormModule(), form, parent);
    } else if (FindAttribute(attributes, Attr::CHILDFORM)) {
        const WORD form = forms->FindForm(MakeUpper(AttributeText(attributes, Attr::CHILDFORM)).c_str());
        if (form)
            tree->FillCopies(doc->GetFormModule(), form, current);
    }
}

} // namespace

FieldBinding ResolveFieldBinding(const std::string& value, CFormManager* forms, CFormCopy* pageCopy)
{
    FieldBinding binding;
    if (!forms || value.empty())
        return binding;
    const std::string reference = GetToken(value, 1, ',');
    const std::string position = GetToken(value, 2, ',');
    const size_t dot = reference.find('.');
    if (dot == std::string::npos)
        return binding;
    binding.form = forms->FindForm(reference.substr(0, dot).c_str());
    if (!binding.form)
        return binding;
    std::string name = reference.substr(dot + 1);
    // NAME(2): occurrence 2; a name that begins with '(' is looked up as it stands.
    if (const size_t paren = name.find('('); paren != std::string::npos && paren > 0) {
        binding.occurrence = static_cast<WORD>(std::strtol(GetCallArgument(name, 1).c_str(), nullptr, 10));
        name.resize(paren);
    }
    binding.field = forms->FindField(binding.form, name.c_str(), binding.occurrence);
    if (!binding.field)
        return binding;
    if (position.empty()) {
        binding.copy =
            pageCopy ? forms->GetCopy(binding.form, pageCopy->GetCopyNumber()) : forms->GetCopyAt(binding.form, 1);
    } else {
        const long n = std::strtol(position.c_str(), nullptr, 10);
        binding.copy = forms->GetCopyAt(binding.form, static_cast<WORD>(n > 0 ? n : 1));
    }
    binding.object = binding.copy ? binding.copy->GetField(binding.field) : nullptr;
    return binding;
}

CFormControl* CTaxControlBinder::MakeControl(CSection& section, int tagId, CHTMLDocument* doc,
                                             const CHTMLAttributeList& attributes, CSectionList* /*list*/,
                                             CHTMLForm* form, int position, bool* handled)
{
    *handled = false;
    if (tagId != Token::INPUT || !doc || !form)
        return nullptr;
    const std::string type = MakeLower(AttributeText(attributes, Attr::TYPE));
    FieldBinding binding;
    if (FindAttribute(attributes, Attr::FIELD))
        binding = ResolveFieldBinding(MakeUpper(AttributeText(attributes, Attr::FIELD)), doc->GetFormManager(),
                                      doc->GetFormCopy());
    const WORD fieldType = binding.object ? binding.object->GetType() : 0;
    const bool grouped =
        fieldType == FIELD_GROUPCHECK && binding.copy && binding.copy->IsGroupField(binding.field) != 0;

    *handled = true;
    if (type == "button") {
        auto* control = static_cast<CTaxButtonFormControl*>(
            form->AddControl(std::make_unique<CTaxButtonFormControl>(doc, position, attributes, form)));
        SetUpPushButton(*control, binding, doc, section, attributes);
        return control;
    }
    // A mark the page draws as a check box is one, whatever its field: a yes-or-no mark on
    // its own looks like one and takes its mark back as one does.
    if (type == "check" || type == "checkbox" || (fieldType == FIELD_GROUPCHECK && !grouped && type != "radio")) {
        auto* control = static_cast<CTaxCheckBoxFormControl*>(
            form->AddControl(std::make_unique<CTaxCheckBoxFormControl>(doc, position, attributes, form)));
        if (CTaxCheckBox* button = control->GetButton()) {
            if (binding.object) {
                control->SetInitiallyChecked(binding.object->GetCheck() != 0);
                button->Bind(binding.copy, binding.object);
                button->UpdateFromField();
            }
            StyleButton(*button, section, attributes, false);
        }
        return control;
    }
    if (type == "radio" || fieldType == FIELD_CHECK || grouped) {
        auto* control = static_cast<CTaxRadioButtonFormControl*>(
            form->AddControl(std::make_unique<CTaxRadioButtonFormControl>(doc, position, attributes, form)));
        if (CTaxRadioButton* button = control->GetButton()) {
            if (StartsRadioGroup(*button, control->GetName()))
                button->ModifyStyle(0, WS_GROUP);
            if (binding.object) {
                control->SetInitiallyChecked(binding.object->GetCheck() != 0);
                button->Bind(binding.copy, binding.object);
                button->UpdateFromField();
            }
            StyleButton(*button, section, attributes, false);
        }
        return control;
    }
    if (binding.object && IsEditType(fieldType)) {
        auto* control = static_cast<CTaxEditFormControl*>(
            form->AddControl(std::make_unique<CTaxEditFormControl>(doc, position, attributes, form)));
        SetUpEdit(*control, binding, doc, attributes);
        return control;
    }
    if (binding.object && (fieldType == FIELD_CHOICE || fieldType == FIELD_CHOICELABEL)) {
        auto* control = static_cast<CTaxComboBoxFormControl*>(
            form->AddControl(std::make_unique<CTaxComboBoxFormControl>(doc, position, attributes, form)));
        SetUpCombo(*control, binding);
        return control;
    }
    if (binding.object)
        return nullptr; // a field shown only (no editor): the input takes no place
    if (type == "copylist") {
        auto* control = static_cast<CTaxCopyListFormControl*>(
            form->AddControl(std::make_unique<CTaxCopyListFormControl>(doc, position, attributes, form)));
        SetUpCopyList(*control, doc, attributes);
        return control;
    }
    *handled = false; // text, password, submit, reset, hidden, image: the page engine's
    return nullptr;
}

CTaxControlBinder& TheTaxControlBinder()
{
    static CTaxControlBinder binder;
    return binder;
}

void InstallTaxControlBinder()
{
    SetDefaultControlBinder(&TheTaxControlBinder());
}
