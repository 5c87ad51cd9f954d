#include "tests/core/ModuleHostTesting.h"

#include "core/ChildForms.h"
#include "core/HostServices.h"
#include "platform/system/Path.h"
#include "tests/support/TestEnvironment.h"

#include <cstdio>

bool CRecordingShell::Logged(const std::string& part) const
{
    for (const std::string& line : logged)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

void ModuleHostTest::SetUp()
{
    theModuleManager.UnloadAll();
    theReturnFile.Close();
    SetHostShell(&shell);
}

void ModuleHostTest::TearDown()
{
    theModuleManager.UnloadAll();
    theReturnFile.Close();
    theHostServices.ClearPrintList();
    SetHostShell(nullptr);
}

void ModuleHostTest::LoadModules()
{
    ASSERT_TRUE(theModuleManager.LoadModules());
    ASSERT_NE(Federal(), nullptr);
    ASSERT_NE(California(), nullptr);
}

namespace {

std::string Name(CFormManager* forms, WORD form)
{
    char text[kModuleNameSize] = {};
    forms->GetFormName(text, form);
    return text;
}

std::string FieldValue(CFormField* field)
{
    char text[512] = {};
    switch (field->GetType()) {
    case FIELD_MONEY:
        std::snprintf(text, sizeof text, "$%lld", static_cast<long long>(field->GetMoney()));
        break;
    case FIELD_INTEGER:
        std::snprintf(text, sizeof text, "#%d", field->GetInteger());
        break;
    case FIELD_DATE:
        std::snprintf(text, sizeof text, "@%d", field->GetDate());
        break;
    case FIELD_DECIMAL:
        std::snprintf(text, sizeof text, "%.6f", field->GetDecimal());
        break;
    case FIELD_CHECK:
    case FIELD_GROUPCHECK:
        std::snprintf(text, sizeof text, "[%d]", field->GetCheck());
        break;
    case FIELD_CHOICE:
    case FIELD_CHOICELABEL:
        std::snprintf(text, sizeof text, "choice %d", field->GetChoiceIndex());
        break;
    default:
        return "\"" + TextOf(field) + "\"";
    }
    return text;
}

} // namespace

std::string DumpModules()
{
    std::string dump;
    for (int m = 1; m <= theModuleManager.GetModuleCount(); ++m) {
        CTaxModule* module = theModuleManager.GetModule(m);
        CFormManager* forms = module->GetFormManager();
        dump += module->GetName() + (module->IsAttached() ? " attached\n" : " detached\n");
        for (WORD form = 1; form <= forms->GetFormCount(); ++form) {
            for (WORD position = 1; position <= forms->GetCopyCount(form); ++position) {
                CFormCopy* copy = forms->GetCopyAt(form, position);
                char line[256];
                std::snprintf(line, sizeof line, "  %s #%d flags %x", Name(forms, form).c_str(), copy->GetCopyNumber(),
                              unsigned(copy->TestFlag(COPY_NOTDIRTY) | copy->TestFlag(COPY_REQUIRED) << 1 |
                                       copy->TestFlag(COPY_ENTERED) << 2 | copy->TestFlag(COPY_IMPORTED) << 3 |
                                       copy->TestFlag(COPY_USEREDITED) << 4));
                dump += line;
                if (CFormCopy* parent = copy->GetParent()) {
                    char module[kModuleNameSize] = {};
                    parent->GetFormManager()->GetModuleName(module);
                    dump += std::string(" under ") + module + " " +
                            Name(parent->GetFormManager(), parent->GetFormId()) + " #" +
                            std::to_string(parent->GetCopyNumber());
                }
                dump += "\n";
                for (WORD id = 1; id <= forms->GetFieldCount(form); ++id) {
                    CFormField* field = copy->GetField(id);
                    if (!field)
                        continue;
                    char name[kModuleNameSize] = {};
                    forms->GetFieldName(name, form, id);
                    std::snprintf(line, sizeof line, "    %s/%d %s%s%s%s\n", name, field->GetOccurrence(),
                                  FieldValue(field).c_str(), field->TestFlag(FLD_USERENTERED) ? " entered" : "",
                                  field->TestFlag(FLD_OVERRIDDEN) ? " overridden" : "",
                                  field->TestFlag(FLD_ESTIMATED) ? " estimated" : "");
                    dump += line;
                }
            }
        }
    }
    return dump;
}

std::string SaveReturn(const std::string& name)
{
    const std::string path = TestPath(name);
    EXPECT_TRUE(theModuleManager.SaveToReturn());
    EXPECT_EQ(theReturnFile.Save(&path), 1) << theReturnFile.GetLastError();
    return path;
}

BOOL OpenReturn(const std::string& path)
{
    theReturnFile.Close();
    const int opened = theReturnFile.Open(path);
    EXPECT_EQ(opened, 1) << theReturnFile.GetLastError();
    if (opened != 1)
        return FALSE;
    theReturnFile.Close(0);
    return theModuleManager.LoadFromReturn();
}

void EnterSampleReturn(bool withCalifornia)
{
    CFormManager* f = theModuleManager.GetFederal()->GetFormManager();
    Select(f, "USF1040", "FS2");
    Enter(f, "USF1040", "TPFName", "Dana");
    Enter(f, "USF1040", "TPLName", "Reyes");
    Enter(f, "USF1040", "SSN", "123-45-6789");
    Enter(f, "USF1040", "SPFName", "Kim");
    Enter(f, "USF1040", "DepName", "Alex Reyes", 1);
    Enter(f, "USF1040", "L65", "1,200.00");

    CFormCopy* w2 = NewCopy(f, "USDW2");
    Enter(FieldOf(w2, "EmpName"), "Acme Tools");
    Enter(FieldOf(w2, "EIN"), "12-3456789");
    Enter(FieldOf(w2, "wages"), "52,000.00");
    Enter(FieldOf(w2, "wh"), "6,100.00");
    Enter(FieldOf(w2, "St1"), "CA");
    Enter(FieldOf(w2, "STWH1"), "1,900.00");
    CFormCopy* correction = CreateChildForm(f, w2, 1, f->FindForm("USDW2C"));
    ASSERT_NE(correction, nullptr);
    Enter(FieldOf(correction, "CorrWages"), "53,000.00");
    CFormCopy* second = NewCopy(f, "USDW2");
    Enter(FieldOf(second, "EmpName"), "Blue Bakery");
    Enter(FieldOf(second, "wages"), "8,000.00");

    CFormCopy* business = NewCopy(f, "USSCHC");
    Enter(FieldOf(business, "BUSNAME"), "Reyes Repairs");
    Enter(FieldOf(business, "L1"), "40,000.00");
    CFormCopy* f4562 = CreateChildForm(f, business, 1, f->FindForm("USF4562"));
    ASSERT_NE(f4562, nullptr);
    CFormCopy* asset = CreateChildForm(f, f4562, 1, f->FindForm("USWDEPR"));
    ASSERT_NE(asset, nullptr);
    Enter(FieldOf(asset, "ASSETNAME"), "Truck");
    Enter(FieldOf(asset, "DPIS"), "3/1/2007");
    Enter(FieldOf(asset, "BASIS"), "20,000.00");
    CFormCopy* listed = CreateChildForm(f, asset, 1, f->FindForm("USWLISTED"));
    ASSERT_NE(listed, nullptr);
    Enter(FieldOf(listed, "TOTALMILES"), "10000");
    Enter(FieldOf(listed, "BUSMILES"), "8000");

    // Schedule A is there already: the W-2's state income tax is carried to its line 5.
    CFormCopy* scheduleA = CopyOf(f, "USSchA");
    ASSERT_NE(scheduleA, nullptr);
    Enter(FieldOf(scheduleA, "CASHCON"), "700.00");

    if (withCalifornia) {
        CTaxModule* ca = theModuleManager.FindModule("CA");
        ca->SetAttached(TRUE);
        CFormManager* c = ca->GetFormManager();
        Enter(c, "CA540", "L72", "300");
        CFormCopy* ca3885 = c->CreateCopy(c->FindForm("CA3885A"), 1, 0);
        ASSERT_NE(ca3885, nullptr);
        ca3885->SetParent(f4562, 1);
        CFormCopy* caAsset = c->CreateCopy(c->FindForm("CAWDEPR"), 1, 0);
        ASSERT_NE(caAsset, nullptr);
        caAsset->SetParent(asset, 1);
        Enter(FieldOf(caAsset, "DEPR"), "2,500.00");
    }
}
