#include "core/ExpertHelpPage.h"

namespace {

// The topic name of a key: after its first "/", else after its first backslash, else
// the whole key.
std::string TopicName(const std::string& key)
{
    size_t cut = key.find('/');
    if (cut == std::string::npos)
        cut = key.find('\\');
    return cut == std::string::npos ? key : key.substr(cut + 1);
}

void AppendTopics(std::string& page, const std::vector<std::string>& keys, size_t from, size_t to)
{
    page += "<ul>";
    for (size_t i = from; i < to; ++i) {
        const std::string name = TopicName(keys[i]);
        page += "<li><a href=\"topic:EXPERT HELP/" + name + "\"><font size=\"2\" color=#075AAF>" + name +
                "</font></a></li>";
    }
    page += "</ul><p>&nbsp;</p></td>";
}

} // namespace

std::string BuildExpertHelpPage(const std::string& taxTip, const std::vector<std::string>& topicKeys, int borderFlag)
{
    if (topicKeys.empty())
        return "topic:EXPERT HELP/default";
    std::string page = "string:<HTML><Body topmargin=\"0\" leftmargin=\"0\" marginwidth=\"0\" marginheight=\"0\""
                       " bgcolor=\"#EBF6FF\">"
                       "<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" border=\"10\" align=\"center\">"
                       "<tr><td width=\"100%\" bgcolor=\"#ffffff\" valign=\"middle\">"
                       "<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" border=\"0\" align=\"center\">"
                       "<tr><td width=\"35%\" bgcolor=\"#ffffff\" valign=\"top\"><img src=\"idb_quentley_white\"></td>"
                       "</tr>"
                       "<tr><td colspan=\"3\" bgcolor=\"#ffffff\" valign=\"top\">";
    page += borderFlag ? "<table width=\"100%\" cellpadding=\"10\" cellspacing=\"10\" border=\"0\">"
                       : "<table width=\"100%\" cellpadding=\"10\" cellspacing=\"10\" border=\"10\">";
    page += "<tr><td bgcolor=\"#F1F3F5\" valign=\"top\">";
    if (!taxTip.empty()) {
        page += "<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" border=\"0\">"
                "<tr><td bgcolor=\"#F1F3F5\" valign=\"middle\">&nbsp;&nbsp;&nbsp;&nbsp;</td>"
                "<td bgcolor=\"#F1F3F5\" valign=\"middle\">"
                "<img src=\"idb_taxtip\">"
                "</td><td bgcolor=\"#F1F3F5\" valign=\"middle\">"
                "<font size=\"2\">";
        page += "<a href=\"topic:EXPERT HELP/" + taxTip + "\">Tax Tip: " + taxTip + "</a>";
        page += "</font></td></tr></table><br>";
    }
    const size_t firstColumn = (topicKeys.size() + 1) / 2;
    AppendTopics(page, topicKeys, 0, firstColumn);
    if (topicKeys.size() > 1) {
        page += "<td width=\"50%\" bgcolor=\"#F1F3F5\" valign=\"top\">";
        if (!taxTip.empty())
            page += "&nbsp;<br>";
        AppendTopics(page, topicKeys, firstColumn, topicKeys.size());
    }
    page += "</tr></table></td></tr></table></td></tr></table></body></html>";
    return page;
}
