#pragma once
// The help-topic state of the application: for each help set the topic that the Help
// commands open next, set by whoever knows what the user is looking at (the help
// commands, the Help Center when its window starts); and the functions that show a
// topic of a help set and open the Help Center at the current topic of each set.
//
// ShowHelpTopic turns a topic key into a page through the archive's topic table
// ("TOPICS"): the first pair whose key equals it without regard to case. A missing key
// shows nothing (it does not fall back to "default").

#include <string>

class CHTMLWnd;

// The topic key in "PROGRAM HELP".
extern std::string g_programHelpTopic;
// The help set of the form instructions, upper case ("FEDERAL INSTRUCTIONS", "CA
// INSTRUCTIONS", or a set beginning with "TAX GUIDE" or "PROGRAM HELP"), and its key.
extern std::string g_instructionsSet;
extern std::string g_instructionsTopic;
// The topic key in "TAX GUIDE".
extern std::string g_taxGuideTopic;
// A whole link, followed as it is: a "topic:" link into "EXPERT HELP" or the "string:"
// page built for the question in view.
extern std::string g_expertHelpLink;
// The last search phrase, and true only while a search result is being opened (its
// page then shows the phrase marked).
extern std::string g_searchPhrase;
extern bool g_searchingHelp;

void SetProgramHelpTopic(const std::string& key);
// The set is upper-cased and, unless it begins with "TAX GUIDE" or "PROGRAM HELP" or
// already holds " INSTRUCTIONS", gets " INSTRUCTIONS" ("ca" -> "CA INSTRUCTIONS").
void SetInstructionsTopic(const std::string& helpSet, const std::string& key);
void SetTaxGuideTopic(const std::string& key);
void SetExpertHelpLink(const std::string& link);

// Shows the page of a topic key (empty: "default") of a help set in view, or in the
// Help Center when view is null. Silent when the archive, its table or the key is missing.
void ShowHelpTopic(const std::string& helpSet, const std::string& key, CHTMLWnd* view);
// The same, but a key the set does not hold (Form Instructions on a page whose help id
// names no instructions topic) opens the set at its default topic instead of nothing.
void ShowHelpTopicOrContents(const std::string& helpSet, const std::string& key, CHTMLWnd* view);

// The Help Center at the current topic of a set.
void ShowProgramHelp();
// The program help at a topic ("License Agreement"): sets the program help topic and
// shows the program help.
void ShowProgramHelpAt(const std::string& topic);
void ShowFormInstructions();
void ShowTaxGuide();
void ShowExpertHelp();
void ShowSystemInformation();
