#include "tests/forms/FormsTesting.h"

#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"
#include "tests/modules/ModuleHarness.h"
#include "tools/LayoutCompiler.h"

#include <cstdlib>
#include <filesystem>

void FormsTest::SetUp()
{
    theModuleManager.UnloadAll();
    theReturnFile.Close();
    ASSERT_TRUE(theModuleManager.LoadModules());
    ASSERT_NE(Federal(), nullptr);
}

void FormsTest::TearDown()
{
    theModuleManager.UnloadAll();
    theReturnFile.Close();
}

CTaxModule* FormsTest::Federal()
{
    return theModuleManager.GetFederal();
}

CFormManager* FormsTest::Forms()
{
    return Federal()->GetFormManager();
}

WORD FormsTest::FormId(const char* form)
{
    return Forms()->FindForm(form);
}

CFormCopy* FormsTest::Copy(const char* form, WORD position)
{
    return CopyOf(Forms(), form, position);
}

CFormField* FormsTest::Field(CFormCopy* copy, const char* name, WORD occurrence)
{
    return FieldOf(copy, name, occurrence);
}

std::string CompileTestLayout(const std::string& source)
{
    CompiledLayout layout;
    std::string error;
    EXPECT_TRUE(CompileLayout(source, layout, error)) << error;
    return layout.records;
}

void KeepPicture(const std::string& path, const std::string& fileName)
{
    if (const char* dir = std::getenv("TAX_SCREENSHOT_DIR")) {
        std::error_code error;
        std::filesystem::copy_file(path, std::filesystem::path(dir) / fileName,
                                   std::filesystem::copy_options::overwrite_existing, error);
        EXPECT_FALSE(error) << error.message();
    }
}
