#pragma once
// What the forms' tests share: the stand-in modules loaded with a new return for each
// test, layouts compiled from their readable form, and pictures kept for people.

#include "core/FormLayout.h"
#include "core/TaxModuleInterface.h"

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

// The binary layout of a readable one; fails the test when it does not compile.
std::string CompileTestLayout(const std::string& source);

// A picture saved at path is also copied into the folder TAX_SCREENSHOT_DIR names
// (docs/ is made this way).
void KeepPicture(const std::string& path, const std::string& fileName);

// The first item of a tree (depth first) with the text; null when none.
TreeItemTag* FindTreeItem(CTreeCtrl& tree, const std::string& text);
// Every item's text, depth first, indented two blanks a level.
std::vector<std::string> TreeItemTexts(CTreeCtrl& tree);
