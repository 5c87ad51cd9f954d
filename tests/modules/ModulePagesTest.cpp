// The interview's pages and the help and report pages name the modules' fields by form
// and field; a name the module does not have would show nothing, without a word.

#include "tests/modules/ModuleHarness.h"

#include "platform/system/File.h"
#include "platform/system/Path.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>

// Scans the page sources in the source tree, not the built archives, and looks up each reference
// in the loaded modules. Both modules are needed, so the return is loaded with its state.
TEST(ModulePages, EveryFieldAPageNamesIsAFieldOfItsModule)
{
    CLoadedReturn loaded(true);
    ASSERT_TRUE(loaded.Ok());
    // "FIELD=USF1040.TPFName" yields the form USF1040 and the field TPFName.
    static const std::regex reference(R"(FIELD=([A-Za-z0-9_]+)\.([A-Za-z0-9_]+))");
    int references = 0;
    for (const char* folder : {"modules/federal/archive/interview", "modules/california/archive",
                               "modules/help/federal/pages", "modules/help/california/pages"})
        for (const std::string& name : ListFolder(PathJoin(TAX_SOURCE_DIR, folder))) {
            if (PathExtension(name) != ".ivs" && PathExtension(name) != ".htm")
                continue;
            std::string text;
            ASSERT_TRUE(ReadWholeFile(PathJoin(PathJoin(TAX_SOURCE_DIR, folder), name), text));
            for (auto it = std::sregex_iterator(text.begin(), text.end(), reference); it != std::sregex_iterator();
                 ++it) {
                const std::string form = (*it)[1], field = (*it)[2];
                // The form's prefix picks the module, not the folder, so a California page may
                // also name federal forms.
                CFormManager* module = form.starts_with("CA") ? loaded.State() : loaded.Federal();
                const WORD id = module->FindForm(form.c_str());
                EXPECT_NE(id, 0) << name << ": no form " << form;
                // An unknown form counts as an unknown field too, without asking FindField about
                // form 0.
                EXPECT_NE(id ? module->FindField(id, field.c_str(), 0) : 0, 0) << name << ": no field " << it->str();
                ++references;
            }
        }
    // Guards against an empty pass: if the pattern stopped matching, the loops would check
    // nothing.
    EXPECT_GT(references, 300);
}
