/*
 * Turns site-map source text into the pieces the tree is built from. An entry's bytes become
 * lines, a line becomes its five fields, and these are joined with a step and a module into one
 * '|' text, which the field readers later take apart. When a topic is opened, one target is picked
 * from its list and then cut into script and question. The functions keep no state between calls.
 */
#include "interview/SiteMapItems.h"

#include "core/Helpers.h"
#include "interview/engine/InterviewEngine.h"
#include "platform/system/Text.h"

#include <cstdlib>

SiteMapLine ReadSiteMapLine(std::string_view text)
{
    SiteMapLine line;
    GetToken(line.label, text, 1, '|');
    GetToken(line.level, text, 2, '|');
    GetToken(line.target, text, 3, '|');
    GetToken(line.checkField, text, 4, '|');
    GetToken(line.selectorField, text, 5, '|');
    return line;
}

SiteMapLevel SiteMapLevelOf(std::string_view level)
{
    static constexpr std::pair<const char*, SiteMapLevel> kLevels[] = {
        {"PARENT", SiteMapLevel::Parent},
        {"CHILD", SiteMapLevel::Child},
        {"GRANDCHILD", SiteMapLevel::GrandChild},
        {"GREATGRANDCHILD", SiteMapLevel::GreatGrandChild},
        {"GREATGREATGRANDCHILD", SiteMapLevel::GreatGreatGrandChild},
    };
    for (const auto& [name, value] : kLevels)
        if (EqualsNoCase(level, name))
            return value;
    return SiteMapLevel::None;
}

std::string MakeSiteMapItemText(int step, std::string_view module, const SiteMapLine& line, bool upperLevel)
{
    std::string text = std::to_string(step);
    text += '|';
    text += module;
    text += '|';
    text += line.label;
    text += '|';
    text += upperLevel ? MakeUpper(line.level) : line.level;
    text += '|';
    text += line.target;
    text += '|';
    if (!line.checkField.empty())
        text += line.checkField + ".1";
    text += '|';
    text += line.selectorField;
    return text;
}

std::string SiteMapItemField(std::string_view itemText, int n)
{
    return GetToken(itemText, n, '|');
}

int SiteMapItemStep(std::string_view itemText)
{
    return std::atoi(SiteMapItemField(itemText, 1).c_str());
}

std::vector<std::string> ReadSiteMapEntry(std::string_view bytes)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    // The bytes A NUL B NUL NUL C give A and B: at the second NUL in a row end equals pos, so C is
    // not read.
    while (pos < bytes.size()) {
        size_t end = bytes.find('\0', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        if (end == pos)
            break; // the empty line that ends the entry
        lines.emplace_back(bytes.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

std::string ChooseSiteMapTarget(std::string_view targets, int selector)
{
    const std::string first = GetToken(targets, 1, ',');
    if (selector < 0)
        return first;
    // With "A_1,B_2" a selector of 1 reads part 2, B_2; a selector of 5 reads an empty part and
    // falls back to A_1.
    const std::string chosen = GetToken(targets, selector + 1, ',');
    return chosen.empty() ? first : chosen;
}

bool SplitQuestionTarget(std::string_view target, std::string& script, std::string& question)
{
    // The last '_' counts because script names contain '_' themselves: "IV_USF4868_Q1" gives
    // script IV_USF4868 and question Q1.
    const size_t cut = target.rfind('_');
    if (cut == std::string_view::npos) {
        script.clear();
        question = std::string(target);
    } else {
        script = std::string(target.substr(0, cut));
        question = std::string(target.substr(cut + 1));
    }
    return IsUsableScriptName(script) && question.find_first_of("/\\") == std::string::npos &&
           question.find("..") == std::string::npos;
}
