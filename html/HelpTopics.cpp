#include "html/HelpTopics.h"

#include "html/HelpArchive.h"
#include "html/LinkDispatcher.h"
#include "html/SystemInfoPage.h"
#include "platform/system/Text.h"

std::string g_programHelpTopic;
std::string g_instructionsSet;
std::string g_instructionsTopic;
std::string g_taxGuideTopic;
std::string g_expertHelpLink;
std::string g_searchPhrase;
bool g_searchingHelp = false;

void SetProgramHelpTopic(const std::string& key)
{
    g_programHelpTopic = key;
}

void SetInstructionsTopic(const std::string& helpSet, const std::string& key)
{
    std::string set = MakeUpper(helpSet);
    if (set.rfind("TAX GUIDE", 0) != 0 && set.rfind("PROGRAM HELP", 0) != 0 &&
        set.find(" INSTRUCTIONS") == std::string::npos)
        set += " INSTRUCTIONS";
    g_instructionsSet = set;
    g_instructionsTopic = key;
}

void SetTaxGuideTopic(const std::string& key)
{
    g_taxGuideTopic = key;
}

void SetExpertHelpLink(const std::string& link)
{
    g_expertHelpLink = link;
}

namespace {

// Shows the topic of a help set; a key the set does not hold ends silently, or, with
// atContents, opens the set at its default topic.
void ShowTopic(const std::string& helpSet, const std::string& key, CHTMLWnd* view, bool atContents)
{
    HelpTopicTable table;
    {
        CHelpArchive archive;
        if (!archive.OpenHelpSet(helpSet) || !archive.ReadTopics(table))
            return;
    }
    const HelpTopic* topic = FindHelpTopic(table, key.empty() ? "default" : key);
    if (atContents && (!topic || topic->page.empty()))
        topic = FindHelpTopic(table, "default");
    if (!topic || topic->page.empty())
        return;
    // A page that names its own help set is followed as it stands: put behind this
    // set's name it would be read as a page called after the other set.
    const bool namesSet = topic->page.find_first_of("/\\") != std::string::npos;
    int kind = 0;
    FollowLink(namesSet ? topic->page : helpSet + "/" + topic->page, &kind, view);
}

} // namespace

void ShowHelpTopic(const std::string& helpSet, const std::string& key, CHTMLWnd* view)
{
    ShowTopic(helpSet, key, view, false);
}

void ShowHelpTopicOrContents(const std::string& helpSet, const std::string& key, CHTMLWnd* view)
{
    ShowTopic(helpSet, key, view, true);
}

void ShowProgramHelp()
{
    ShowHelpTopic("PROGRAM HELP", g_programHelpTopic, nullptr);
}

void ShowProgramHelpAt(const std::string& topic)
{
    SetProgramHelpTopic(topic);
    ShowProgramHelp();
}

void ShowFormInstructions()
{
    if (g_instructionsSet.empty())
        g_instructionsSet = "FEDERAL INSTRUCTIONS";
    ShowHelpTopicOrContents(g_instructionsSet, g_instructionsTopic, nullptr);
}

void ShowTaxGuide()
{
    ShowHelpTopic("TAX GUIDE", g_taxGuideTopic, nullptr);
}

void ShowExpertHelp()
{
    int kind = 0;
    FollowLink(g_expertHelpLink, &kind, nullptr);
}

void ShowSystemInformation()
{
    int kind = 0;
    FollowLink(BuildSystemInformationPage(), &kind, nullptr);
}
