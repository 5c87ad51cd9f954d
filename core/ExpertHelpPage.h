#pragma once
// The expert-help page of an interview question: a "string:" page listing the
// question's expert-help topics in one or two columns under an optional tax tip, each
// a "topic:" link into the "EXPERT HELP" help set. A question without topics gives the
// link of the set's default topic instead.

#include <string>
#include <vector>

// taxTip: a topic name of the "EXPERT HELP" set, or empty; topicKeys: the question's
// expert-help topic keys ("Set/Topic"); borderFlag: 1 from the application's command.
std::string BuildExpertHelpPage(const std::string& taxTip, const std::vector<std::string>& topicKeys, int borderFlag);
