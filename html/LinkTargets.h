#pragma once
// What the link dispatcher hands to parts of the program built after it: web pages (the
// online part chooses the browser), going to a form copy (the forms), the report pages
// of "prepfeature:" links (the reports), the program update check (the updates), and
// the mounted discs that "irspub:" links look on. Each part installs its answer at
// start-up; until it does, web pages go to the desktop's browser (the user is told when
// there is none, NothingOpensMessage), discs are the system's mounted optical media,
// and the others tell the user plainly that the feature is not available yet.

#include "core/TaxModuleInterface.h"

#include <functional>
#include <string>
#include <vector>

struct LinkTargets
{
    // An http: or https: address; false when it was not handed to a browser (one that
    // nothing on the computer opens is told about later, when the desktop says so).
    std::function<bool(const std::string& url)> openWebPage;
    // A form copy (module index, category 0, form, copy, field 0), recorded in the history.
    std::function<void(const FormLocator& locator)> goToForm;
    // A report page of the page dialog (8 AGI ... 15 summary).
    std::function<void(int page)> showReportPage;
    // The program update check; an empty module name checks the program and every module.
    std::function<void(const std::string& module)> runUpdateCheck;
    // The folders where removable discs are mounted, in the order they are searched.
    std::function<std::vector<std::string>()> discRoots;
};

// Installs the answers (an empty member means the default); returns what was
// installed before.
LinkTargets SetLinkTargets(LinkTargets targets);

bool OpenLinkWebPage(const std::string& url);
void GoToLinkForm(const FormLocator& locator);
void ShowLinkReportPage(int page);
void RunLinkUpdateCheck(const std::string& module);
std::vector<std::string> LinkDiscRoots();
