#pragma once
// Dialog data exchange: moving values between a dialog's members and its controls in
// one function (DoDataExchange) that runs both ways. Loading (m_bSaveAndValidate
// false) puts the members into the controls; saving reads the controls back and
// checks them: a value that does not parse or is out of bounds shows the framework's
// message, puts the focus on the control and stops the exchange (UpdateData answers
// false, so OnOK keeps the dialog open).

#include "platform/system/Constants.h"

#include <string>

#include <functional>

class CWnd;

// Thrown by CDataExchange::Fail; UpdateData catches it.
struct DataExchangeFailure
{};

class CDataExchange
{
public:
    CDataExchange(CWnd* dialog, bool saveAndValidate);

    bool m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control with id (remembered for Fail and for the DDV_ checks that follow);
    // null when the dialog has no such control.
    CWnd* PrepareCtrl(int id);
    CWnd* PrepareEditCtrl(int id);
    // Puts the focus on the last prepared control (selecting an edit's text) and stops
    // the exchange.
    [[noreturn]] void Fail();

    CWnd* LastControl() const { return m_last; }
    bool LastWasEdit() const { return m_lastEdit; }

private:
    CWnd* m_last = nullptr;
    bool m_lastEdit = false;
};

// Runs exchange (a window's DoDataExchange) one way; false when a value was refused.
bool RunDataExchange(CWnd* wnd, bool saveAndValidate, const std::function<void(CDataExchange*)>& exchange);

// ---- Exchange ----
// The control's text (an edit, a static, any window).
void DDX_Text(CDataExchange* dx, int id, std::string& value);
// Numbers as text; saving refuses what does not parse ("Please enter an integer.").
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
// A check box: BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_Check(CDataExchange* dx, int id, bool& value);
// A group of radio buttons starting with id (which has WS_GROUP): the index of the
// checked one in the group, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// Combo box and list box selections by index (-1 none) or by text.
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, std::string& value);
void DDX_CBStringExact(CDataExchange* dx, int id, std::string& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBString(CDataExchange* dx, int id, std::string& value);
// Binds the control of id to the program's object (once): from then on that object
// receives the control's messages.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// ---- Validation (after the DDX_ call of the same control) ----
// Loading limits the edit to max characters; saving refuses a longer text.
void DDV_MaxChars(CDataExchange* dx, const std::string& value, int max);
void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT min, UINT max);
void DDV_MinMaxLong(CDataExchange* dx, long value, long min, long max);
void DDV_MinMaxDouble(CDataExchange* dx, double value, double min, double max);
