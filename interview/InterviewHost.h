#pragma once
// What the interview engine and the page preprocessor need from parts of the program
// built on top of them: the application's navigation history and the interview view
// (a page's history entry, its title, the field that has the focus, going to a page, a
// form or where the user left off), and the electronic-filing services (fees, products, what was filed or paid, status
// texts, card and e-mail checks). Those parts install their own host, or, for electronic filing, its services; until
// they do, the default answers as the program does without them: no history entry, no interview view, no focused field,
// nowhere to go, the fee texts and status texts of the e-filing services, nothing filed, paid or submitted.

#include "core/TaxModuleInterface.h"

#include <cstdint>
#include <string>
#include <string_view>

class CModuleManager;
struct QuestionRecord;

class CInterviewHost
{
public:
    virtual ~CInterviewHost() = default;

    // ---- The application and the interview view ----
    // Appends the navigation-history entry of an interview page; its id, 0 when none.
    virtual int AddQuestionHistory(const QuestionRecord&) { return 0; }
    // Sets the page title of the interview view; false when the main frame's upper pane
    // holds no interview view (then nothing is set).
    virtual bool SetPageTitle(const std::string&) { return false; }
    // The navigation-history entry id, when it is the entry of that interview page, is
    // captioned with the page's title (read once the page has been prepared).
    virtual void SetHistoryCaption(int /*id*/, const std::string& /*script*/, const std::string& /*question*/,
                                   const std::string& /*caption*/)
    {
    }
    // The locator of the field that has the focus in the upper pane; false when none.
    virtual bool GetFocusedField(FormLocator&) { return false; }
    // The navigation-history entry id, when it is an interview page, names the page's
    // form copy from now on.
    virtual void SetHistoryQuestionLocator(int /*id*/, const FormLocator&) {}
    // The number of entries of the navigation history.
    virtual int GetHistoryCount() { return 0; }
    // Back to the place in the return where the user left off.
    virtual void ReturnToLastPosition() {}
    // Shows an interview page in the main frame's upper pane, putting the interview view
    // there when another view is shown (the page target, push, initial, replace).
    virtual void GoToQuestion(const QuestionRecord&, int /*push*/, BOOL /*initial*/, int /*replace*/) {}
    // Shows a form copy in the forms view.
    virtual void GoToForm(const FormLocator&) {}
    // The field being edited in the form the window view shows below the interview, or null.
    virtual CFormField* GetWindowViewField() { return nullptr; }

    // ---- Electronic filing ----
    // Each asks the e-file part's services when they are installed
    // (interview/EFileServices.h); the answers below are those of the program without them.
    // "$7.95"; with invoice set "$0.00" unless the return is to be e-filed (FedEF or
    // FedStateEF).
    virtual std::string GetFederalEFileFee(CModuleManager* modules, BOOL invoice);
    // "$7.95"; with invoice set "$0.00" unless a state return is to be e-filed
    // (StateEFOnly or FedStateEF), "$15.90" for the two Minnesota products.
    virtual std::string GetStateEFileFee(CModuleManager* modules, BOOL invoice);
    virtual BOOL HasEFileFee(CModuleManager* modules);
    // The product chosen for e-filing; empty when none is.
    virtual std::string GetEFileProductCode(CModuleManager* modules);
    // FEDERAL and the states whose returns can be filed electronically.
    virtual BOOL IsEFileModule(std::string_view name);
    virtual BOOL HasMultipleEFileStates(CModuleManager* modules);
    // The return holds the mark that the module was e-filed or printed for filing.
    virtual BOOL HasFiledModule(CModuleManager* modules, std::string_view module);
    virtual BOOL HasPaidModule(CModuleManager* modules, std::string_view module);
    virtual BOOL IsModuleFeeFromRefund(CModuleManager* modules, std::string_view module);
    virtual BOOL HasPaidEFile(CModuleManager* modules);
    virtual BOOL IsHSBCStateSubmitted(CModuleManager* modules, std::string_view ssn, std::string_view state);
    virtual std::string GetDasPrice(CModuleManager* modules);
    // The state refund-or-owed paragraph of the e-file pages; empty when there is none.
    virtual std::string FormatStateRefundOwed(CModuleManager* modules);
    // "Accepted", "Rejected", "" for 0, "Unknown - Check Website" for the rest.
    virtual std::string GetEFileStatusText(int code);
    virtual BOOL IsValidCardNumber(std::string_view type, std::string_view number);
    virtual BOOL IsValidEmailAddress(std::string_view address);
    // The status page on the web: the e-file services' (the host the status request
    // asks), else the setting Online/EFileStatusHost or the built-in host.
    virtual std::string GetEFileStatusPage();

    // ---- Updates ----
    // An update of the program is pending (the setting DATA/UPDATEREQ).
    virtual BOOL IsUpdateRequired();
};

CInterviewHost& InterviewHost();
// Installs a host (null: the default); returns the one it replaces.
CInterviewHost* SetInterviewHost(CInterviewHost* host);

// The cents of a fee text: 0 unless it begins with "$", every "$" removed.
int64_t FeeAmount(std::string_view fee);
