// Any bytes as a program page, run through the page preprocessor against the stand-in
// federal return (so that field references resolve), then through the glossary and
// search filters. Whatever directives, quotes, nesting and connectors the page holds,
// the pass may not crash, hang or read past the page's end, and a page that holds no
// "<" and no fraction byte must come out unchanged.

#include "core/ModuleManager.h"
#include "interview/preprocessor/PageContext.h"
#include "interview/preprocessor/PageDirectives.h"
#include "interview/preprocessor/PageFilters.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSetUp();
    if (!theModuleManager.LoadModules() || !theModuleManager.NewReturn())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The page ends at its first NUL, as the pass reads it.
    const std::string page(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    CFormManager* forms = theModuleManager.GetFederal()->GetFormManager();
    CPageContext context;
    context.SetModuleManager(&theModuleManager);
    context.SetFormManager(forms);
    context.SetFormCopy(forms->GetCopyAt(forms->FindForm("USF1040"), 1));
    context.SetLogoVariant(size % 2);
    std::string out;
    context.Preprocess(out, page.c_str());
    if (page.find('<') == std::string::npos && page.find_first_of("\xBC\xBD\xBE") == std::string::npos && out != page)
        std::abort();

    UnlinkRepeatedGlossaryTerms(out);
    const std::string phrase = page.substr(0, page.empty() ? 0 : 1 + page[0] % 4);
    std::string marked;
    HighlightSearchHits(marked, page.c_str(), phrase.c_str());

    std::string value;
    ReadDirectiveAttribute(value, page.c_str(), "FIELD");
    SkipDirectiveTag(page.c_str());
    return 0;
}
