#pragma once
// QuestionRecord: one interview page read from a script: its identity (script and
// question name), the page mark-up and what the interview view shows with it, the form
// it edits, its lists of conditions and the flags that Continue keeps on it while the
// record stands in the question history.

#include "core/TaxModuleInterface.h"

#include <string>
#include <vector>

struct QuestionRecord
{
    // Flags, 0 or 1 (the history id excepted); both script readers start a record
    // closed and everything else 0.
    int m_bStop = 0;      // Continue ends at a history entry that carries it
    int m_bCompiled = 0;  // read from a compiled entry of a module's archive
    int m_bRevisited = 0; // reached by revisiting it
    int m_bClosed = 1;    // its NEXT QUESTION list is not to be walked by Continue
    int m_bBranch = 0;    // a branch point: stays in the history when Continue passes it
    int m_nHistoryId = 0; // its navigation-history entry, 0 when none
    int m_bReopened = 0;  // reopened by going back
    FormLocator m_locator{};

    std::string m_strParent; // identity of the question it was reached from, or "None"
    std::string m_strScript;
    std::string m_strName;
    std::string m_strNextAudit;
    std::string m_strAdvisorScript;
    std::string m_strHelpId;
    std::string m_strTaxTip;
    std::string m_strText; // the page mark-up
    std::string m_strLHImages;
    std::string m_strHPImages;
    std::string m_strWindows;
    std::string m_strRHControls;
    std::string m_strInput;
    std::string m_strForm; // form name, a comma and the copy

    std::vector<std::string> m_taxGuideHelpIds; // <QTLHELPID>
    std::vector<std::string> m_setFields;       // <SETFIELD>
    std::vector<std::string> m_nextQuestions;   // <NEXT QUESTION>: condition lines
    std::vector<std::string> m_conditions;      // <CONDITIONS>: condition lines

    // script "_" name
    std::string Identity() const { return m_strScript + "_" + m_strName; }
};

// A question whose name holds this connects review scripts: it gets no
// navigation-history entry and no parent, and it is never saved with the history.
inline constexpr char kAuditGlue[] = "AUDIT-GLUE";
