// Deleting a copy with everything under it: the walk of the tree, the
// refusal while any copy of it is shown, and the details of every copy that goes.

#include "core/CopyTree.h"
#include "core/HostServices.h"
#include "core/TaxModule.h"
#include "tests/core/ModuleHostTesting.h"

namespace {

class CopyTreeTest : public ModuleHostTest
{
protected:
    void SetUp() override
    {
        ModuleHostTest::SetUp();
        LoadModules();
        EnterSampleReturn(true);
        business = FederalForms()->GetCopyAt(FederalForms()->FindForm("USSCHC"), 1);
        ASSERT_NE(business, nullptr);
    }

    // Gives a field of each copy of the tree a detail list.
    std::vector<std::string> AddDetailsToTree()
    {
        std::vector<std::string> names;
        for (CFormCopy* copy : CopySubtree(business)) {
            CFormField* field = copy->GetField(1);
            const std::string name = DetailEntryName("DL", field);
            EXPECT_FALSE(name.empty());
            theReturnFile.AddEntry(name, std::string(141, '\1'));
            theReturnFile.AddEntry(DetailEntryName("DN", field), std::string("note"));
            names.push_back(name);
        }
        return names;
    }

    CFormCopy* business = nullptr;
};

std::string FormNameOf(CFormCopy* copy)
{
    char name[kModuleNameSize] = {};
    copy->GetFormManager()->GetFormName(name, copy->GetFormId());
    return name;
}

} // namespace

TEST_F(CopyTreeTest, TheWalkTakesEveryCopyUnderTheRoot)
{
    std::vector<std::string> names;
    for (CFormCopy* copy : CopySubtree(business))
        names.push_back(FormNameOf(copy));
    EXPECT_EQ(names, (std::vector<std::string>{"USSCHC", "USF4562", "USWDEPR", "USWLISTED"}));
    EXPECT_TRUE(CopySubtree(nullptr).empty());
}

TEST_F(CopyTreeTest, RequiredCopiesAreTheMarkedOnes)
{
    CFormCopy* form1040 = FederalForms()->GetCopyAt(FederalForms()->FindForm("USF1040"), 1);
    EXPECT_TRUE(IsRequiredCopy(form1040));
    EXPECT_FALSE(IsRequiredCopy(business));
    business->SetFlag(COPY_NOMODULETITLE, TRUE);
    EXPECT_TRUE(IsRequiredCopy(business));
    EXPECT_FALSE(IsRequiredCopy(nullptr));
}

TEST_F(CopyTreeTest, DeletingTakesTheDetailsOfEveryCopyThatGoes)
{
    const std::vector<std::string> details = AddDetailsToTree();
    ASSERT_EQ(details.size(), 4u);
    ASSERT_TRUE(DeleteCopyTree(Federal(), business, theModuleManager));
    EXPECT_EQ(FederalForms()->GetCopyCount(FederalForms()->FindForm("USSCHC")), 0);
    EXPECT_EQ(FederalForms()->GetCopyCount(FederalForms()->FindForm("USWLISTED")), 0);
    for (const std::string& name : details) {
        EXPECT_FALSE(theReturnFile.HasEntry(name)) << name;
        EXPECT_FALSE(theReturnFile.HasEntry("DN" + name.substr(2))) << name;
    }
}

TEST_F(CopyTreeTest, ACopyShownAnywhereInTheTreeStopsTheDeletion)
{
    const std::vector<std::string> details = AddDetailsToTree();
    const std::vector<CFormCopy*> tree = CopySubtree(business);
    for (CFormCopy* shown : {tree.front(), tree[3], tree.back()}) {
        shown->SetFlag(COPY_SHOWN, TRUE);
        EXPECT_EQ(FindShownCopy(business), shown);
        EXPECT_FALSE(DeleteCopyTree(Federal(), business, theModuleManager));
        shown->SetFlag(COPY_SHOWN, FALSE);
    }
    EXPECT_EQ(CopySubtree(business).size(), 4u);
    for (const std::string& name : details)
        EXPECT_TRUE(theReturnFile.HasEntry(name)) << name;
}
