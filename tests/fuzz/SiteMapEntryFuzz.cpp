// Any bytes as the site map's module entry and as the Q&A search's entry: the readers
// stay within the bytes, every line and pair they give is free of NULs and no longer
// than the entry, and whatever targets the lines name, a target accepted for going to
// a question names a script without path separators or "..".

#include "interview/QnASearchEntry.h"
#include "interview/SiteMapItems.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool Clean(std::string_view text, size_t size)
{
    return text.size() <= size && text.find('\0') == std::string_view::npos;
}

void CheckScript(const std::string& script)
{
    FuzzCheck(script.find('/') == std::string::npos && script.find('\\') == std::string::npos &&
          script.find("..") == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    for (const std::string& text : ReadSiteMapEntry(bytes)) {
        FuzzCheck(Clean(text, size));
        const SiteMapLine line = ReadSiteMapLine(text);
        for (const std::string* field : {&line.label, &line.level, &line.target, &line.checkField, &line.selectorField})
            FuzzCheck(field->size() <= text.size());
        const std::string stored = MakeSiteMapItemText(static_cast<int>(size % 9), "FED", line, size % 2);
        FuzzCheck(SiteMapItemField(stored, 3).size() <= stored.size());
        (void)SiteMapItemStep(stored);
        (void)SiteMapLevelOf(line.level);
        const std::string target = ChooseSiteMapTarget(line.target, static_cast<int>(size % 5) - 1);
        FuzzCheck(target.find(',') == std::string::npos && target.size() <= line.target.size());
        std::string script;
        std::string question;
        if (SplitQuestionTarget(target, script, question))
            CheckScript(script);
    }

    for (const QnASearchPair& pair : ReadQnASearchEntry(bytes)) {
        FuzzCheck(Clean(pair.term, size) && Clean(pair.target, size));
        std::string script;
        std::string question;
        if (SplitQnASearchTarget(pair.target, script, question)) {
            CheckScript(script);
            FuzzCheck(!question.empty());
        }
    }
    return 0;
}
