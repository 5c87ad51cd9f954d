#pragma once
// CHistoryItem: one place of the navigation history: a form copy, an interview page, a
// Forms Explorer position, a report, or a form copy reached with a creation relation
// (a child made under the copy shown, or under that copy's parent). It owns its target:
// the locator (and relation), or the history's own copy of the interview page.

#include "core/TaxModuleInterface.h"

#include <memory>
#include <string>

struct QuestionRecord;

class CHistoryItem
{
public:
    enum Kind : BYTE
    {
        kForm = 1,
        kQuestion = 2,
        kFormsExplorer = 4,
        kReport = 32,
        kRelatedForm = 64,
    };

    // A form copy, a Forms Explorer position or a related form (with its relation), or a
    // report (no locator).
    CHistoryItem(BYTE kind, BYTE reportId, const FormLocator& locator = {}, int relation = 0);
    // An interview page; the item keeps the record.
    explicit CHistoryItem(std::unique_ptr<QuestionRecord> record);
    ~CHistoryItem();
    CHistoryItem(const CHistoryItem&) = delete;
    CHistoryItem& operator=(const CHistoryItem&) = delete;

    BYTE GetKind() const { return m_kind; }
    BYTE GetReportId() const { return m_reportId; }
    const std::string& GetCaption() const { return m_caption; }
    void SetCaption(const std::string& caption) { m_caption = caption; }
    const std::string& GetModuleName() const { return m_moduleName; }
    void SetModuleName(const std::string& name) { m_moduleName = name; }

    // The target of kinds 1, 4 and 64.
    const FormLocator& GetLocator() const { return m_locator; }
    void SetLocator(const FormLocator& locator) { m_locator = locator; }
    // The creation relation of kind 64 (1 child of the copy shown, 2 child of its parent).
    int GetRelation() const { return m_relation; }
    // The page of kind 2, else null.
    QuestionRecord* GetRecord() const { return m_record.get(); }

    // Shows the place (without recording it again); replace is handed to the interview.
    // Returns 1.
    int GoTo(int replace);

private:
    BYTE m_kind;
    BYTE m_reportId;
    FormLocator m_locator{};
    int m_relation = 0;
    std::unique_ptr<QuestionRecord> m_record;
    std::string m_caption;
    std::string m_moduleName;
};
