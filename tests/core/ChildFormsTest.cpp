// The spawn tables: which child copies may be made under which parents, and which forms
// may never stand alone.

#include "core/ChildForms.h"
#include "tests/core/ModuleHostTesting.h"

#include <cstring>

namespace {

class ChildFormsTest : public ModuleHostTest
{};

// A module that knows only the names of forms, some in lower or mixed case, and makes
// nothing: the tables are checked without asking a real module.
class CNamesOnly final : public CFormManager
{
public:
    std::vector<const char*> names;
    WORD Id(const char* name) const
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (std::strcmp(names[i], name) == 0)
                return WORD(i + 1);
        return 0;
    }
    void GetFormName(char* buffer64, WORD form) override
    {
        std::strncpy(buffer64, form >= 1 && form <= names.size() ? names[form - 1] : "", kModuleNameSize - 1);
    }
    int created = 0;
    CFormCopy* CreateCopy(WORD, BOOL, int32_t) override
    {
        ++created;
        return nullptr;
    }
    // Nothing else is asked.
    BOOL Initialize() override { return 0; }
    void Release() override {}
    BOOL NewReturnData() override { return 0; }
    void ClearReturnData() override {}
    WORD FindForm(const char*) override { return 0; }
    WORD FindField(WORD, const char*, WORD) override { return 0; }
    void Placeholder6() override {}
    void Placeholder8() override {}
    CFormCopy* GetCopy(WORD, WORD) override { return nullptr; }
    CFormCopy* GetCopyAt(WORD, WORD) override { return nullptr; }
    WORD GetCopyCount(WORD) override { return 0; }
    WORD GetMaxCopies(WORD) override { return 0; }
    WORD GetFieldCount(WORD) override { return 0; }
    BOOL TestFormKind(WORD, DWORD) override { return 0; }
    WORD GetFormCount() override { return WORD(names.size()); }
    BOOL IsFederal() override { return 1; }
    BOOL IsState() override { return 0; }
    void GetModuleName(char* buffer64) override { std::strcpy(buffer64, "FEDERAL"); }
    void GetModuleVersion(char* buffer64) override { buffer64[0] = 0; }
    void GetModuleTitle(char* buffer64) override { buffer64[0] = 0; }
    void GetFieldName(char* buffer64, WORD, WORD) override { buffer64[0] = 0; }
    void GetFormTitle(char* buffer128, WORD) override { buffer128[0] = 0; }
    void GetFormDescription(char* buffer256, WORD) override { buffer256[0] = 0; }
    WORD GetFormOrder(WORD, DWORD) override { return 0; }
    void FinishLoad() override {}
    WORD GetLinkCount(WORD, WORD) override { return 0; }
    void GetLink(SupportLink*, WORD, WORD, WORD) override {}
    int32_t GetNamedInt(const char*) override { return 0; }
    int64_t GetNamedMoney(const char*) override { return 0; }
    void Placeholder31() override {}
    void Placeholder32() override {}
    CFormField* FindNamedField(const char*) override { return nullptr; }
    void SetFederalManager(CFormManager*) override {}
    void AttachState(CFormManager*) override {}
    void DetachState(CFormManager*) override {}
    void Placeholder37() override {}
    void Placeholder38() override {}
    WORD GetChildCount(CFormCopy*) override { return 0; }
    CFormCopy* GetChild(CFormCopy*, WORD) override { return nullptr; }
    void Placeholder41() override {}
    void DeleteCopy(CFormCopy*) override {}
    BOOL IsChildFormOf(WORD, WORD) override { return 0; }
    void Placeholder44() override {}
    WORD GetMaxChildCopies(WORD, WORD) override { return 0; }
    WORD GetMaxChildCopiesAt(WORD, WORD) override { return 0; }
    WORD GetChildCopyCount(CFormCopy*, WORD) override { return 0; }
    CFormCopy* GetChildCopy(CFormCopy*, WORD, WORD) override { return nullptr; }
    BOOL HasParentForms(WORD) override { return 0; }
    BOOL HasFederalParentForms(WORD) override { return 0; }
    WORD GetParentFormCount(WORD) override { return 0; }
    WORD GetParentForm(WORD, WORD) override { return 0; }
    WORD GetFederalParentFormCount(WORD) override { return 0; }
    WORD GetFederalParentForm(WORD, WORD) override { return 0; }
    WORD GetSourceFormCount(WORD) override { return 0; }
    WORD GetSourceForm(WORD, WORD) override { return 0; }
    WORD GetFederalSourceFormCount(WORD) override { return 0; }
    WORD GetFederalSourceForm(WORD, WORD) override { return 0; }
    int32_t GetModuleMapSize() override { return 0; }
    void GetModuleMap(void*) override {}
    int32_t GetFormMapSize(WORD) override { return 0; }
    void GetFormMap(void*, WORD) override {}
    void ConvertFormData(const char*, int32_t, const void*, const void*, const void*, const void*) override {}
    void GetFormHelpTopic(char* buffer256, WORD) override { buffer256[0] = 0; }
    void Placeholder65() override {}
    void SetHostServices(CHostInterface*) override {}
    BOOL ImportPriorYearForm(const char*, int32_t, const void*, const void*, const void*, int32_t) override
    {
        return 0;
    }
    CFormCopy* GetLinkedCopy(WORD, CFormCopy*) override { return nullptr; }
    void ReleaseLinkedCopies() override {}
    void Placeholder70() override {}
    void GetFormInterviewStart(char* buffer256, WORD) override { buffer256[0] = 0; }
    void GetFormInterviewReview(char* buffer256, WORD) override { buffer256[0] = 0; }
    void GetFormExpertHelpTopic(char* buffer256, WORD) override { buffer256[0] = 0; }
    void GetFieldHelpTopic(char* buffer256, WORD, WORD) override { buffer256[0] = 0; }
    void Placeholder75() override {}
    CFormField* FindNamedFieldAt(const char*, WORD) override { return nullptr; }
    void GetFieldCaption(char* buffer128, WORD, WORD) override { buffer128[0] = 0; }
};

TEST(ChildForms, TheSpawnTablesAllowOnlyTheirPairs)
{
    CNamesOnly forms;
    forms.names = {"USF4562", "usschc",      "USDW2",   "UsWDepr", "USWLISTED", "USDW2C",       "USF8919SPOUSE",
                   "USW8919", "USSCHCSTEMP", "USF1040", "USSCHA",  "USD1099Q",  "USWCOVERDELL", "USWAMORT"};
    struct Case
    {
        const char* child;
        const char* parent;
        bool allowed;
    };
    const Case cases[] = {
        {"USF4562", "usschc", true},    // names are compared in upper case
        {"USF4562", "USDW2", false},    // a parent form, but not of this child
        {"UsWDepr", "USF4562", true},   // USF4562 is both a child and a parent form
        {"USWLISTED", "UsWDepr", true}, // and so is the depreciation worksheet
        {"USDW2C", "USDW2", true},        {"USW8919", "USF8919SPOUSE", true},
        {"USSCHCSTEMP", "USDW2", true}, // a child and a parent form
        {"USF4562", "USSCHCSTEMP", true}, {"USWCOVERDELL", "USD1099Q", true},
        {"USWAMORT", "USSCHA", false},    {"USF1040", "usschc", false}, // not a child form
        {"USWLISTED", "USF1040", false},                                // not a parent form
        {"USF4562", "USF4562", false},                                  // a form is never its own parent
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidSpawn(&forms, forms.Id(c.parent), forms.Id(c.child)) != 0, c.allowed)
            << c.child << " under " << c.parent;
    EXPECT_TRUE(IsChildFormId(&forms, forms.Id("UsWDepr")));
    EXPECT_TRUE(IsParentFormId(&forms, forms.Id("UsWDepr")));
    EXPECT_FALSE(IsChildFormId(&forms, forms.Id("USF1040")));
    EXPECT_FALSE(IsChildFormId(&forms, 0));

    // A root copy of a child-only form is refused before the module is asked.
    EXPECT_EQ(CreateRootForm(&forms, forms.Id("USF4562")), nullptr);
    EXPECT_EQ(CreateRootForm(&forms, 0), nullptr);
    EXPECT_EQ(forms.created, 0);
    EXPECT_EQ(CreateRootForm(&forms, forms.Id("usschc")), nullptr); // asked; it made nothing
    EXPECT_EQ(forms.created, 1);
}

TEST_F(ChildFormsTest, ChildCopiesAreMadeUnderAllowedParentsOnly)
{
    LoadModules();
    CFormManager* f = FederalForms();
    const WORD f4562 = f->FindForm("USF4562");
    CFormCopy* business = CreateRootForm(f, f->FindForm("USSCHC"));
    ASSERT_NE(business, nullptr);
    EXPECT_EQ(CreateRootForm(f, f4562), nullptr);
    EXPECT_EQ(f->GetCopyCount(f4562), 0);

    // Spawn type 0 refuses a pair the tables allow.
    EXPECT_EQ(CreateChildForm(f, business, 0, f4562), nullptr);
    CFormCopy* w2 = CreateRootForm(f, f->FindForm("USDW2"));
    ASSERT_NE(w2, nullptr);
    EXPECT_EQ(CreateChildForm(f, w2, 1, f4562), nullptr);
    EXPECT_EQ(CreateChildForm(f, nullptr, 1, f4562), nullptr);
    EXPECT_EQ(CreateChildForm(nullptr, business, 1, f4562), nullptr);
    EXPECT_EQ(CreateChildForm(f, business, 1, 0), nullptr);
    EXPECT_EQ(f->GetCopyCount(f4562), 0);

    business->SetFlag(COPY_EDITMARK, 0);
    CFormCopy* depreciation = CreateChildForm(f, business, 1, f4562);
    ASSERT_NE(depreciation, nullptr);
    EXPECT_EQ(depreciation->GetParent(), business);
    EXPECT_TRUE(business->TestFlag(COPY_EDITMARK)); // the parent is marked edited
    CFormCopy* asset = CreateChildForm(f, depreciation, 1, f->FindForm("USWDEPR"));
    ASSERT_NE(asset, nullptr);
    CFormCopy* listed = CreateChildForm(f, asset, 1, f->FindForm("USWLISTED"));
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->GetParent(), asset);
}

} // namespace
