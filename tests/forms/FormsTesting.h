#pragma once
// What the forms' tests share: the stand-in modules loaded with a new return for each
// test, and pictures kept for people.

#include "core/FormLayout.h"
#include "core/TaxModuleInterface.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class CTaxModule;
class CTreeCtrl;
struct TreeItemTag;

class FormsTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    CTaxModule* Federal();
    CFormManager* Forms();
    WORD FormId(const char* form);
    CFormCopy* Copy(const char* form, WORD position = 1);
    CFormField* Field(CFormCopy* copy, const char* name, WORD occurrence = 0);
};

// A filled-in return for the pictures: the taxpayers, a dependent, some income and
// payments on Form 1040, and one W-2, which it returns.
CFormCopy* EnterSampleReturn(CFormManager* federal);

// The sample return's filing and report forms, filled in for their pictures: an
// extension with a payment, an amended return after the spouse's W-2 was added, the
// W-4, last year's figures typed on the prior-year comparison, the joint-versus-separate
// comparison, the financial aid worksheet and the 2008 tax calculator. Each with the
// name its pictures take ("form-<name>-...").
struct NamedCopy
{
    CFormCopy* copy;
    const char* name;
};
std::vector<NamedCopy> EnterSampleFilingAndReportForms(CFormManager* federal);

// The first item of a tree (depth first) with the text; null when none.
TreeItemTag* FindTreeItem(CTreeCtrl& tree, const std::string& text);
// Every item's text, depth first, indented two blanks a level.
std::vector<std::string> TreeItemTexts(CTreeCtrl& tree);
