#pragma once
// The site map's text model: a line of a site-map source read into its fields, the
// text the site map keeps for each of its items ("step|module|label|level|target|check
// ref|selector"), the lines of a module's site-map entry, and the question a topic
// opens. Nothing here needs a window, so the rules stand and are tested on their own.

#include <string>
#include <string_view>
#include <vector>

// The five '|' fields of one line (double quotes protect a '|' and are dropped).
struct SiteMapLine
{
    std::string label;         // the text shown in the tree
    std::string level;         // PARENT, CHILD ... as written
    std::string target;        // <script>_<question>, or several joined by ','
    std::string checkField;    // FORM.FIELD whose value ticks the topic, or empty
    std::string selectorField; // FORM.FIELD whose value picks one of the targets, or empty
};

enum class SiteMapLevel
{
    None, // any other text: the line adds no item
    Parent,
    Child,
    GrandChild,
    GreatGrandChild,
    GreatGreatGrandChild,
};

SiteMapLine ReadSiteMapLine(std::string_view text);
// Compared without regard to case.
SiteMapLevel SiteMapLevelOf(std::string_view level);

// The stored text of an item: step, module ("FED" or a state module's name), label,
// level (upper-cased for state items), target, the check field with ".1" appended (or
// empty) and the selector field.
std::string MakeSiteMapItemText(int step, std::string_view module, const SiteMapLine& line, bool upperLevel);
// Field n (1-based) of a stored item text.
std::string SiteMapItemField(std::string_view itemText, int n);
// The stored text's step field as a number (0 when it is none).
int SiteMapItemStep(std::string_view itemText);

// The lines of a module's site-map entry: texts ended by NULs, up to the first empty
// one or the end of the entry (a last line without its NUL is read as well).
std::vector<std::string> ReadSiteMapEntry(std::string_view bytes);

// The target a topic opens. With a selector value (0 or above) the (value + 1)-th of
// the comma-separated targets, or the first when that part is empty or missing; without
// one (-1) the text up to the first ','.
std::string ChooseSiteMapTarget(std::string_view targets, int selector);

// A question's target cut at its last '_' into script and question name; a target
// without '_' gives an empty script and the whole target as question. False when the
// script is not a name the program may look a script up by (too short, a path
// separator, ".."): such a target is refused.
bool SplitQuestionTarget(std::string_view target, std::string& script, std::string& question);
