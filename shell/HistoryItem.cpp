/*
 * Takes the user back to a recorded place: the constructor used fixes the kind and its target, and
 * GoTo chooses the application call by that kind.
 */
#include "shell/HistoryItem.h"

#include "interview/engine/QuestionRecord.h"
#include "print/ReportView.h"
#include "shell/TaxApp.h"

CHistoryItem::CHistoryItem(BYTE kind, BYTE reportId, const FormLocator& locator, int relation)
    : m_kind(kind), m_reportId(reportId), m_locator(locator), m_relation(relation)
{}

CHistoryItem::CHistoryItem(std::unique_ptr<QuestionRecord> record)
    : m_kind(kQuestion), m_reportId(0), m_record(std::move(record))
{}

// Defined here because the header only forward-declares QuestionRecord, and the unique_ptr needs
// the complete type to delete it.
CHistoryItem::~CHistoryItem() = default;

int CHistoryItem::GoTo(int replace)
{
    switch (m_kind) {
    case kForm:
        theApp.GoToForm(m_locator, FALSE, 0, FALSE);
        break;
    case kRelatedForm:
        theApp.GoToForm(m_locator, FALSE, m_relation, FALSE);
        break;
    case kQuestion:
        if (m_record) {
            // The interview may replace the history while it goes there: it works on a copy.
            const QuestionRecord target = *m_record;
            theApp.GoToQuestion(target, 1, TRUE, replace);
        }
        break;
    case kFormsExplorer:
        theApp.ShowFormsExplorer(&m_locator, TRUE);
        break;
    case kReport:
        ShowReportView(m_reportId, TRUE);
        break;
    // An unknown kind, like a page item without a record, goes nowhere and still returns 1, so the
    // result doesn't tell whether a place was shown.
    default:
        break;
    }
    return 1;
}
