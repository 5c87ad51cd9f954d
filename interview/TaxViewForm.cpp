// The form copy an interview page belongs to: found or made from the question's locator
// or its FORM text and kept in the view's form locator, which the page view, the window
// view, the navigation history and the question's history entry are told; and the
// question's SETFIELD lines, which set two-state fields when the page is shown and undo
// them when the user goes back.

#include "interview/TaxView.h"

#include "core/ChildForms.h"
#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "interview/InterviewHost.h"
#include "platform/system/Modal.h"
#include "platform/system/Text.h"
#include "ui/Messages.h"

#include <cstdlib>
#include <fmt/format.h>

namespace {

constexpr char kMaximumCopies[] = "You have entered the maximum number of copies for this form.\r\n"
                                  "Brelix will display the first copy of this form for you to review.";

void ShowMaximumCopies()
{
    AfxMessageBox(kMaximumCopies, MB_OK | MB_ICONWARNING);
}

void ShowCreationFailure(CTaxModule* module, WORD form, bool fromCurrentCopy = false)
{
    const std::string name = module->GetTitle() + " " + module->GetFormTitle(form);
    AfxMessageBox(fmt::format("{}Unable to create and open form {}", fromCurrentCopy ? "SetUpFormRec - " : "", name),
                  MB_OK | MB_ICONWARNING);
}

WORD CopyNumberOf(CFormCopy* copy)
{
    return copy ? copy->GetCopyNumber() : 0;
}

// The copy a FORM text names: its second field, upper-cased; empty is the current copy.
std::string CopySpecOf(const std::string& formText)
{
    std::string spec = MakeUpper(Trim(GetToken(formText, 2, ',')));
    return spec.empty() ? "CURRENTCOPY" : spec;
}

// A copy name that is no word reads as a 1-based position (0 for any text).
WORD PositionOf(const std::string& spec)
{
    return static_cast<WORD>(std::atoi(spec.c_str()));
}

} // namespace

// The record's own locator comes first, then its FORM text; a question with neither has no form.
// FALSE leaves m_formLocator unchanged and tells nobody, though m_pFormModule may already name the
// new module. TRUE can still leave copy number 0, when no copy matches the text.
BOOL CTaxView::SetUpFormRec(QuestionRecord* record, BOOL quiet, BOOL updateHistory, BOOL setRecordLocator)
{
    if (!record)
        return FALSE;
    const FormLocator& recordLocator = record->m_locator;
    const std::string formName = MakeUpper(Trim(GetToken(record->m_strForm, 1, ',')));

    if (recordLocator.moduleIndex && recordLocator.formId) {
        CTaxModule* module = theModuleManager.GetModule(recordLocator.moduleIndex);
        CFormManager* forms = module ? module->GetFormManager() : nullptr;
        if (!forms)
            return FALSE; // a module that is gone: nothing is made, the locator stays
        m_pFormModule = module;
        const WORD form = recordLocator.formId;
        // A number that is 0, or whose copy no longer exists, needs a copy found or made; an
        // existing copy is taken as it stands in the else branch.
        if (!(recordLocator.copyNumber && forms->GetCopy(form, recordLocator.copyNumber))) {
            CFormCopy* result = nullptr;
            // m_formLocator still describes the earlier page, so this asks whether the wanted form
            // is a child of that page's form. If so, the copy must hang under that parent copy;
            // otherwise a top-level one is made.
            if (m_formLocator.moduleIndex == recordLocator.moduleIndex && m_formLocator.formId &&
                forms->IsChildFormOf(m_formLocator.formId, form)) {
                CFormCopy* parent = forms->GetCopy(m_formLocator.formId, m_formLocator.copyNumber);
                if (!parent)
                    return FALSE;
                const WORD max = forms->GetMaxChildCopies(m_formLocator.formId, form);
                const WORD count = forms->GetChildCopyCount(parent, form);
                // The order of the tests matters. With a limit of 1 and one child, that child is
                // reused silently; tested second, the same case would bring up the message. With a
                // limit of 3, two children lead to a new one, three to the first one plus the
                // message, and four to FALSE.
                if (max == 1 && count != 0) {
                    result = forms->GetChildCopy(parent, form, 1);
                } else if (max == count) {
                    result = forms->GetChildCopy(parent, form, 1);
                    ShowMaximumCopies();
                } else if (count < max) {
                    result = CreateChildForm(forms, parent, 1, form);
                    if (!result) {
                        ShowCreationFailure(module, form);
                        return FALSE;
                    }
                } else {
                    return FALSE;
                }
            } else {
                result = CreateRootForm(forms, form);
                if (!result) {
                    ShowCreationFailure(module, form);
                    return FALSE;
                }
            }
            if (!result)
                return FALSE;
            m_formLocator = recordLocator;
            m_formLocator.copyNumber = result->GetCopyNumber();
        } else {
            m_formLocator = recordLocator;
        }
    } else if (formName.empty()) {
        // A question with no form still goes on to the notification, so the page and the window
        // view are given the empty locator instead of keeping the previous one.
        m_formLocator = {};
    } else {
        // A module that is not loaded, or a form it does not have: nothing is made and
        // the locator stays as it was.
        CTaxModule* module = FindModuleByCode(&theModuleManager, formName);
        CFormManager* forms = module ? module->GetFormManager() : nullptr;
        const WORD form = forms ? forms->FindForm(formName.c_str()) : 0;
        if (!form)
            return FALSE;
        m_pFormModule = module;
        // Built apart from m_formLocator, which the branches below still read as the previous
        // page's form and which must survive an early FALSE.
        FormLocator next{};
        next.moduleIndex = static_cast<BYTE>(theModuleManager.GetModuleIndex(module->GetName()));
        next.formId = form;
        const std::string spec = CopySpecOf(record->m_strForm);
        const WORD count = forms->GetCopyCount(form);
        // A new top-level copy unless the form holds as many as it may.
        const auto newCopy = [&](WORD& copy) {
            const WORD max = forms->GetMaxCopies(form);
            // Same order as for children: limit 1 with a copy present reuses it without a message,
            // limit 3 with three copies reuses the first with one, and limit 3 with two makes a
            // third.
            if (max == 1 && forms->GetCopyAt(form, 1)) {
                copy = CopyNumberOf(forms->GetCopyAt(form, 1));
            } else if (max == count) {
                copy = CopyNumberOf(forms->GetCopyAt(form, 1));
                ShowMaximumCopies();
            } else {
                CFormCopy* made = CreateRootForm(forms, form);
                if (!made) {
                    ShowCreationFailure(module, form);
                    return false;
                }
                copy = made->GetCopyNumber();
            }
            return true;
        };
        // The copy at a position, or a new top-level copy.
        const auto positionOrNew = [&](WORD& copy) {
            // For "2" this is the second copy of the form. If there is none, the new copy's number
            // need not be 2, so it is read back from the copy.
            if (CFormCopy* at = forms->GetCopyAt(form, PositionOf(spec))) {
                copy = at->GetCopyNumber();
                return true;
            }
            CFormCopy* made = CreateRootForm(forms, form);
            if (!made) {
                ShowCreationFailure(module, form);
                return false;
            }
            copy = made->GetCopyNumber();
            return true;
        };

        WORD copy = 0;
        const bool sameModule = m_formLocator.moduleIndex == next.moduleIndex;
        // Only a different form in the same module can be a child of the current one or use the
        // history's copy. The same form, and a form in another module, take the else branch.
        if (sameModule && m_formLocator.formId != form) {
            if (m_formLocator.formId && forms->IsChildFormOf(m_formLocator.formId, form)) {
                CFormCopy* parent =
                    m_formLocator.copyNumber ? forms->GetCopy(m_formLocator.formId, m_formLocator.copyNumber) : nullptr;
                // Without a parent copy no child can be found or made.
                if (!parent)
                    return FALSE;
                const WORD children = forms->GetChildCopyCount(parent, form);
                const auto newChild = [&](bool fromCurrentCopy) {
                    CFormCopy* made = CreateChildForm(forms, parent, 1, form);
                    if (!made)
                        ShowCreationFailure(module, form, fromCurrentCopy);
                    return made;
                };
                if (spec == "NEWCOPY") {
                    const WORD max = forms->GetMaxChildCopies(m_formLocator.formId, form);
                    if (max == 1 && children != 0) {
                        copy = CopyNumberOf(forms->GetChildCopy(parent, form, 1));
                    } else if (max == children) {
                        copy = CopyNumberOf(forms->GetChildCopy(parent, form, 1));
                        ShowMaximumCopies();
                    } else {
                        CFormCopy* made = newChild(false);
                        if (!made)
                            return FALSE;
                        copy = made->GetCopyNumber();
                    }
                } else if (spec == "FIRSTCOPY") {
                    // Position 1 is asked of the form as a whole, without the parent, so this need
                    // not be a child of the parent copy.
                    copy = CopyNumberOf(forms->GetCopyAt(form, 1));
                } else if (spec == "CURRENTCOPY") {
                    // A single child is the current one, and a missing one is made. With two or
                    // more, copy stays 0 and the page is still set up.
                    if (children == 1) {
                        copy = CopyNumberOf(forms->GetChildCopy(parent, form, 1));
                    } else if (children == 0) {
                        CFormCopy* made = newChild(true);
                        if (!made)
                            return FALSE;
                        copy = made->GetCopyNumber();
                    }
                } else {
                    // The position counts the form's copies, but the limit for a new one counts
                    // the parent's children. With a limit of 5 and five children, an unmatched
                    // position ends in the failure message.
                    CFormCopy* at = forms->GetCopyAt(form, PositionOf(spec));
                    if (!at && forms->GetMaxChildCopies(parent->GetFormId(), form) > children)
                        at = CreateChildForm(forms, parent, 1, form);
                    if (!at) {
                        ShowCreationFailure(module, form);
                        return FALSE;
                    }
                    copy = at->GetCopyNumber();
                }
            } else if (spec == "NEWCOPY") {
                if (!newCopy(copy))
                    return FALSE;
            } else if (spec == "FIRSTCOPY" || spec == "REVIEWCOPY") {
                copy = CopyNumberOf(forms->GetCopyAt(form, 1));
            } else if (spec == "CURRENTCOPY") {
                // Only a page reached again from the history has a current copy of
                // another form.
                if (!m_engine.m_bFromHistory)
                    return FALSE;
                copy = m_engine.m_branchLocator.copyNumber;
                // The remembered copy may no longer exist; a new top-level copy then stands in and
                // its own number is used. A remembered 0 passes through unchanged.
                if (copy && !forms->GetCopy(form, copy)) {
                    CFormCopy* made = CreateRootForm(forms, form);
                    if (!made) {
                        ShowCreationFailure(module, form);
                        return FALSE;
                    }
                    copy = made->GetCopyNumber();
                }
            } else if (!positionOrNew(copy)) {
                return FALSE;
            }
        } else {
            // Here NEWCOPY and CURRENTCOPY may stand anywhere in the text, while the branches
            // above want the whole word and nothing else.
            if (spec.find("NEWCOPY") != std::string::npos) {
                if (!newCopy(copy))
                    return FALSE;
            } else if (spec == "FIRSTCOPY") {
                copy = CopyNumberOf(forms->GetCopyAt(form, 1));
            } else if (spec.find("CURRENTCOPY") != std::string::npos) {
                copy = m_formLocator.copyNumber;
            } else if (!positionOrNew(copy)) {
                return FALSE;
            }
        }
        next.copyNumber = copy;
        m_formLocator = next;
    }
    NotifyPageForm(record, quiet, updateHistory, setRecordLocator);
    return TRUE;
}

// quiet silences the history, the window view and the page, and makes updateHistory irrelevant;
// the question's locator depends on setRecordLocator alone. m_formLocator must have its final
// value before the call, since that member is what gets passed on.
void CTaxView::NotifyPageForm(QuestionRecord* record, BOOL quiet, BOOL updateHistory, BOOL setRecordLocator)
{
    if (!quiet) {
        if (updateHistory)
            InterviewHost().SetHistoryQuestionLocator(m_nPageHistoryId, m_formLocator);
        if (m_pWindowView && m_pWindowView->GetSafeHwnd())
            m_pWindowView->SendMessage(UWM_SETPAGEFORM, 0, reinterpret_cast<LPARAM>(&m_formLocator));
        if (m_pageView.GetSafeHwnd())
            m_pageView.SetFormContext(m_formLocator);
    }
    if (setRecordLocator)
        m_engine.SetQuestionLocator(record, m_formLocator);
}

// Each line reads FORM.FIELD(n),copy,value. Mode 1 is the undo: it sets the opposite of the line's
// value, as no earlier state of the field is stored.
void CTaxView::ApplySetFields(QuestionRecord* record, int mode)
{
    if (!record)
        return;
    // A copy: setting a field recalculates, and the record must not change under the walk.
    const std::vector<std::string> lines = record->m_setFields;
    for (const std::string& line : lines) {
        const std::string reference = GetToken(line, 1, ',');
        const std::string spec = MakeUpper(Trim(GetToken(line, 2, ',')));
        int value = std::atoi(Trim(GetToken(line, 3, ',')).c_str());
        // Undoing turns 0 into 1, and 1 or any other number into 0.
        if (mode == 1)
            value = value == 0 ? 1 : 0;

        std::string formPart = reference.substr(0, reference.find('('));
        const std::string formName = MakeUpper(Trim(formPart.substr(0, formPart.find('.'))));
        const size_t dot = reference.find('.');
        std::string fieldName;
        // For "ABC.DEF(2)" the dot is at 3 and the bracket at 7, giving 7 - 3 - 1 = 3 letters,
        // DEF. With no bracket the count becomes huge and substr stops at the end of the text.
        if (dot != std::string::npos)
            fieldName = MakeUpper(Trim(reference.substr(dot + 1, reference.find('(', dot) - dot - 1)));
        const std::string occurrenceText = GetCallArgument(reference, 1);
        const WORD occurrence = static_cast<WORD>(std::atoi(occurrenceText.c_str()));

        CTaxModule* module = FindModuleByCode(&theModuleManager, formName);
        CFormManager* forms = module ? module->GetFormManager() : nullptr;
        const WORD form = forms ? forms->FindForm(formName.c_str()) : 0;
        if (!form)
            continue;
        std::vector<CFormCopy*> copies;
        if (spec == "ALLCOPIES") {
            const WORD count = forms->GetCopyCount(form);
            for (WORD position = 1; position <= count; ++position)
                copies.push_back(forms->GetCopyAt(form, position));
        } else {
            WORD number = 0;
            // An empty copy field is not the current copy here, unlike in a FORM text: it goes to
            // PositionOf and reads as position 0. NEWCOPY keeps number 0, so it selects no copy
            // and the line does nothing.
            if (spec == "CURRENTCOPY")
                number = m_formLocator.copyNumber;
            else if (spec != "NEWCOPY")
                number = CopyNumberOf(forms->GetCopyAt(form, PositionOf(spec)));
            copies.push_back(number ? forms->GetCopy(form, number) : nullptr);
        }
        for (CFormCopy* copy : copies) {
            if (!copy)
                continue;
            const WORD fieldId = forms->FindField(form, fieldName.c_str(), occurrence);
            CFormField* field = fieldId ? copy->GetField(fieldId) : nullptr;
            if (!field)
                continue;
            // A group member can be selected here but not cleared. A line with 1 selects it when
            // the page is shown; on undo the same line gives 0 and the pass stops, with the lines
            // before it already reversed and those after it not run.
            if (copy->IsGroupField(fieldId) > 0) {
                // A grouped field set to 0 ends the whole pass.
                if (value == 0)
                    return;
                copy->SelectGroupField(fieldId, 1);
            } else {
                field->SetCheck(value);
            }
            // The mark goes on in both modes, undo included, and before Changed, so whatever
            // reacts to the change finds it set.
            field->SetFlag(FLD_ENTRYMARK, 1);
            field->Changed();
        }
    }
}
