/*
 * Writes, for each attached module, an interview script that asks about overridden fields,
 * estimated fields and amounts that disagree with their line-item details. WriteReviewScripts goes
 * through the modules, and WriteModuleScript opens a script, walks every form, copy and field, and
 * closes it. The three public question writers share WriteQuestion, which differs by kind only in
 * wording, buttons and image. Text gathers in a CReviewScriptFile and reaches the disk in
 * CloseReviewScript, so a script must be opened, filled and closed in that order. Questions are
 * linked by number, each naming the next.
 */
#include "interview/ReviewScripts.h"

#include "core/DetailList.h"
#include "core/HostServices.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"
#include "interview/FieldEditSeams.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Text.h"

#include <fmt/format.h>

namespace {

// Fields the review never asks about.
constexpr DWORD kNoReviewFlag = 8;
// A field that keeps line-item details.
constexpr DWORD kDetailsFlag = 0x2000;

// Selects the heading, the explanation, the buttons and the image of a question.
enum class QuestionKind
{
    Override,
    Estimate,
    Details,
};

// All texts a question needs about its field. The names of form and field go into the input's
// binding, while caption and where are for the reader.
struct FieldNames
{
    std::string module;
    std::string form;
    std::string field;
    std::string occurrence;
    // What the question shows: the field's caption, and the form (and copy) it is on.
    std::string caption;
    std::string where;
};

// The module is found through the form manager of the field's copy. When there is no copy or no
// module, the module, form, field and where texts stay empty. The field itself must not be null;
// WriteQuestion checks that first.
FieldNames NamesOf(WORD form, CFormField* field)
{
    CFormCopy* copy = field->GetCopy();
    CTaxModule* module = copy ? theModuleManager.FindModuleByFormManager(copy->GetFormManager()) : nullptr;
    FieldNames names;
    if (module) {
        names.module = module->GetName();
        names.form = module->GetFormName(form);
        names.field = module->GetFieldName(form, field->GetFieldId());
        names.where = module->GetFormTitle(form);
        // The copy's title is added only when it has one, so that a form without copy titles does
        // not end in a bare dash.
        if (const std::string title = module->GetCopyTitle(copy); !title.empty())
            names.where += " - " + title;
    }
    char caption[kFormTitleSize] = {};
    if (CFormManager* forms = copy ? copy->GetFormManager() : nullptr)
        forms->GetFieldCaption(caption, form, field->GetFieldId());
    // The length is bounded by the buffer, so a caption that fills it without a closing NUL is not
    // read past its end.
    names.caption.assign(caption, strnlen(caption, sizeof caption));
    names.occurrence = std::to_string(field->GetOccurrence());
    return names;
}

// The field a question is about, by its caption and its form, beside an input bound to
// it: the input shows the value, and as the page's first control it takes the focus, so
// the form below the page is shown at that field.
void WriteFieldRow(CReviewScriptFile* file, const FieldNames& names, const std::string& bound)
{
    // Without a caption the form's title stands in for it. The text is escaped because it goes
    // straight into the page's HTML.
    std::string label = EscapeHtml(names.caption.empty() ? names.where : names.caption);
    // The form is added in parentheses only beside a caption, as otherwise it is the label
    // already. Caption "Wages" on "Form W-2" reads "Wages (Form W-2)".
    if (!names.caption.empty() && !names.where.empty())
        label += " (" + EscapeHtml(names.where) + ")";
    file->Write("<p><table width=100% align=center><tr><td width=5%></td><td width=45%>" + label +
                ":</td><td width=45%><input type=field size=13 field=" + bound +
                "></td><td width=5%></td></tr></table></p>\n");
}

// Writes one whole question, section by section. The alert number only makes its name and the link
// to the next one, so the caller must pass consecutive numbers.
void WriteQuestion(CReviewScriptFile* file, QuestionKind kind, WORD form, WORD position, CFormField* field, long alert)
{
    if (!file || !field)
        return;
    const FieldNames names = NamesOf(form, field);
    // Form name, field name and occurrence make the binding: form F, field X, occurrence 0 gives
    // "F.X(0)".
    const std::string bound = names.form + "." + names.field + "(" + names.occurrence + ")";
    const bool details = kind == QuestionKind::Details;
    file->Write("<Question>\n\n");
    file->Write("<Name>\n");
    file->Write(fmt::format("Override{}\n\n", alert));
    file->Write("<Text>\n");
    const char* alertText = kind == QuestionKind::Override   ? "Red Alert - Overridden Field"
                            : kind == QuestionKind::Estimate ? "Yellow Alert - Estimated Field"
                                                             : "Yellow Alert - Field Details Inconsistency";
    file->Write(std::string("<center><H4><i><img src=IDB_HTMLROUND background text=\"") + alertText +
                "\"></i></H4></center>\n");
    file->Write("<FONT size=3>\n");
    file->Write("<DL>\n");
    switch (kind) {
    case QuestionKind::Override:
        file->Write("<DT><FONT SIZE=5 ><b>Y</b></FONT>ou have overridden a calculated value! Directly overriding a "
                    "calculated \n");
        file->Write("value is NOT recommended. ");
        // Only modules that can be filed electronically get this warning; for others it would be
        // irrelevant.
        if (IsEFileModule(names.module))
            file->Write(" This return will not be able to be electronically filed with an overridden field. \n");
        file->Write("Clearing the overridden calculation will allow the field to calculate correctly.\n");
        break;
    case QuestionKind::Estimate:
        file->Write("<DT><FONT SIZE=5 ><b>Y</b></FONT>ou have marked a field as an estimated value. ");
        file->Write("Instead of waiting for all your tax documents, you can enter estimated values in your return, ");
        file->Write("and set the estimated flag on each estimated field. However, before filing your actual return, "
                    "be sure ");
        file->Write("to update these estimates with the actual numbers, and clear the estimated flag.");
        break;
    case QuestionKind::Details:
        file->Write("<DT><FONT SIZE=5 ><b>A</b></FONT> field amount is different than the field details you have "
                    "entered! \n");
        file->Write("You may want to double check the values and make sure they are correct.\n");
        break;
    }
    WriteFieldRow(file, names, bound);
    // A details mismatch has no flag to clear, so that question gets neither the hidden field nor
    // the Yes and No buttons.
    if (!details) {
        const bool isOverride = kind == QuestionKind::Override;
        // The field the Yes button clears (CTaxView::ReviewQuestionField).
        file->Write("<input type=hidden size=13 field=" + bound + ">\n\n");
        file->Write("<p>\n");
        file->Write(isOverride ? "Do you wish to clear the overridden value?\n"
                               : "Do you wish to clear the estimated flag from this field?\n");
        file->Write("</dl>\n");
        file->Write("<p>\n");
        file->Write("<CENTER>\n");
        // The button names are commands in the page command table: Yes runs ClearOverride or
        // ClearEstimate and No runs Continue. Renaming one here without its row there would leave
        // the button without a match.
        file->Write(std::string("<INPUT  rollover disable focus  type=button name=") +
                    (isOverride ? "ID_CLEAR_OVERRIDE" : "ID_CLEAR_ESTIMATE") +
                    " src=\"IDB_SLTBTN\" text=\"Yes\" color=#E4E6E9 rocolor=#FFFFFF >\n");
        file->Write("<INPUT rollover disable focus type=button name=IDC_CONTINUE src=\"IDB_SLTBTN\" text=\"No\" "
                    "color=#E4E6E9 rocolor=#FFFFFF >\n");
    }
    file->Write("</Center></H4>\n");
    file->Write("</FONT>\n");
    file->Write("</Text>\n\n");
    file->Write("<HelpID>\n\n");
    file->Write("<rhControls>\n");
    // The details question has no buttons in its text and lists ID_CONTINUE plainly; the two kinds
    // answered by Yes or No list it with a tilde.
    file->Write(details ? "ID_CONTINUE\n\n" : "~ID_CONTINUE\n\n");
    file->Write("<lhImages>\n");
    file->Write(kind == QuestionKind::Override ? "IDB_OVERRIDE\n\n" : "IDB_YELLOWALERT\n\n");
    file->Write("<Conditions>\n");
    file->Write("TRUE\n");
    file->Write("</Conditions>\n\n");
    file->Write("<Windows>\n");
    file->Write("ID_HTMLWND,ID_FORMWND,ID_HELPWND,ID_HISTORYWND,ID_FEDHELPWND\n\n");
    file->Write("<Next Audit>\n");
    // Override0 leads to Override1 and so on. The last question names one that this script does
    // not hold.
    file->Write(fmt::format("Override{}\n\n", alert + 1));
    file->Write("<Form>\n");
    file->Write(fmt::format("{},{}\n\n", names.form, position));
    file->Write("</Question>\n\n");
}

// The sum of the field's line-item details (brought to whole dollars, halves away from
// zero, for a whole-dollar field); 0 without details.
int64_t DetailsSum(CFormField* field)
{
    // The details are stored in the return under a name made from the field. An empty name or an
    // unreadable entry counts as having no details.
    const std::string name = DetailEntryName("DL", field);
    DetailList list{};
    if (name.empty() || !ReadDetailListEntry(theReturnFile, name, list))
        return 0;
    int64_t sum = DetailTotal(list);
    if (field->TestFlag(FLD_WHOLEDOLLARS)) {
        // Amounts are in cents. Adding 50 towards the sign and then cutting the remainder turns
        // 12350 into 12400, 12349 into 12300 and -12350 into -12400.
        sum += sum >= 0 ? 50 : -50;
        sum -= sum % 100;
    }
    return sum;
}

// The script is written even when no question applies, with just its header and end. Passing FALSE
// for all three kinds therefore replaces an earlier script with an empty one.
void WriteModuleScript(CTaxModule& module, BOOL overrides, BOOL estimates, BOOL details)
{
    std::unique_ptr<CReviewScriptFile> file = OpenReviewScript(&module);
    CFormManager* forms = module.GetFormManager();
    if (!file)
        return;
    // One counter serves all three kinds and starts again at 0 in each module, which keeps the
    // chain of names in a script free of gaps.
    long alert = 0;
    // Forms, copies and fields are all numbered from 1. Without a form manager the loop does not
    // run.
    for (WORD form = 1; forms && form <= forms->GetFormCount(); ++form) {
        for (WORD position = 1; position <= forms->GetCopyCount(form); ++position) {
            CFormCopy* copy = forms->GetCopyAt(form, position);
            if (!copy)
                continue;
            for (WORD fieldId = 1; fieldId <= forms->GetFieldCount(form); ++fieldId) {
                CFormField* field = copy->GetField(fieldId);
                if (!field || field->TestFlag(kNoReviewFlag))
                    continue;
                // The checks are independent, so one field can raise several questions. If it is
                // both overridden and estimated and the counter is at 4, it gets Override4 and
                // Override5.
                if (overrides && field->TestFlag(FLD_OVERRIDDEN))
                    WriteOverrideQuestion(file.get(), form, position, field, alert++);
                if (estimates && field->TestFlag(FLD_ESTIMATED))
                    WriteEstimateQuestion(file.get(), form, position, field, alert++);
                if (details && (field->TestFlag(kDetailsFlag) == 1 || field->GetType() == FIELD_MONEY)) {
                    const int64_t amount = field->GetMoney();
                    // A zero amount is not compared with its details. This skips to the next
                    // field, so a check added below it would be skipped too.
                    if (amount == 0)
                        continue;
                    const int64_t sum = DetailsSum(field);
                    // A sum of 0 means there are no details or that they cancel out; neither
                    // raises a question.
                    if (sum != 0 && sum != amount)
                        WriteDetailsQuestion(file.get(), form, position, field, alert++);
                }
            }
        }
    }
    CloseReviewScript(*file);
}

} // namespace

// Puts a carriage return before each line feed, so callers pass bare line feeds; a text that
// already has both would get the carriage return twice.
void CReviewScriptFile::Write(const std::string& text)
{
    for (char c : text) {
        if (c == '\n')
            m_text += '\r';
        m_text += c;
    }
}

// The federal module is named "US" in the file name, giving AD_USOverrides.ivs; other modules use
// their own name. A null module gives an empty path.
std::string GetReviewScriptPath(CTaxModule* module)
{
    if (!module)
        return {};
    const std::string code = EqualsNoCase(module->GetName(), "FEDERAL") ? "US" : module->GetName();
    return PathJoin(Places::Data(), "AD_" + code + "Overrides.ivs");
}

// The caller owns the result, which is null when there is no path. The header goes into memory
// only.
std::unique_ptr<CReviewScriptFile> OpenReviewScript(CTaxModule* module)
{
    const std::string path = GetReviewScriptPath(module);
    if (path.empty())
        return nullptr;
    auto file = std::make_unique<CReviewScriptFile>(path);
    // The same header in every module's script.
    file->Write("<Script>// IV_USOverrides.ivs\n");
    file->Write("\n");
    file->Write("\n");
    return file;
}

// Adds the end tag, so call it once, after the last question. On failure the old file is removed
// as well, and the result is false.
bool CloseReviewScript(CReviewScriptFile& file)
{
    file.Write("</Script>\n");
    if (WriteFileAtomically(file.GetPath(), file.GetText()))
        return true;
    // No questions rather than an older return's.
    CFile::Remove(file.GetPath());
    return false;
}

// Like the two writers below, it does nothing for a null file or field and leaves advancing the
// alert number to the caller.
void WriteOverrideQuestion(CReviewScriptFile* file, WORD form, WORD position, CFormField* field, long alert)
{
    WriteQuestion(file, QuestionKind::Override, form, position, field, alert);
}

void WriteEstimateQuestion(CReviewScriptFile* file, WORD form, WORD position, CFormField* field, long alert)
{
    WriteQuestion(file, QuestionKind::Estimate, form, position, field, alert);
}

void WriteDetailsQuestion(CReviewScriptFile* file, WORD form, WORD position, CFormField* field, long alert)
{
    WriteQuestion(file, QuestionKind::Details, form, position, field, alert);
}

// Modules are numbered from 1. One that is not attached is passed over, and any script it already
// has on disk is left as it is.
void WriteReviewScripts(BOOL overrides, BOOL estimates, BOOL details)
{
    for (int index = 1; index <= theModuleManager.GetModuleCount(); ++index) {
        CTaxModule* module = theModuleManager.GetModule(index);
        if (module && module->IsAttached())
            WriteModuleScript(*module, overrides, estimates, details);
    }
}

// Recognizes names built by GetReviewScriptPath, in any letter case. It takes the bare file name,
// since a leading folder would fail the prefix test.
bool IsReviewScriptFileName(const std::string& fileName)
{
    const std::string upper = MakeUpper(fileName);
    // The prefix has 3 characters and the ending 13, so more than 16 means there is a module code
    // between them: "AD_USOverrides.ivs" has 18 and passes, "AD_Overrides.ivs" has 16 and does
    // not. The size test also keeps the subtraction from wrapping below zero.
    return upper.rfind("AD_", 0) == 0 && upper.size() > 16 &&
           upper.compare(upper.size() - 13, 13, "OVERRIDES.IVS") == 0;
}
