#include "shell/ApplicationSeams.h"

#include "core/LogFile.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxDoc.h"
#include "forms/FormsSplitterView.h"
#include "interview/engine/SavedHistory.h"
#include "platform/framework/SplitterWnd.h"
#include "platform/window/Cursor.h"
#include "shell/MainFrame.h"
#include "shell/Messages.h"
#include "shell/TaxApp.h"

void CApplicationSeams::RebuildStateMenus()
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->RebuildStateMenus();
}

HWND CApplicationSeams::GetMainWindow()
{
    return m_app.m_pMainWnd ? m_app.m_pMainWnd->GetSafeHwnd() : nullptr;
}

HINSTANCE CApplicationSeams::GetInstanceHandle()
{
    // The program is its own instance; modules only pass it back.
    return reinterpret_cast<HINSTANCE>(&m_app);
}

void CApplicationSeams::SelectFormInTree(CFormCopy* copy)
{
    CMainFrame* frame = m_app.GetMainFrame();
    CWnd* pane = frame ? frame->GetUpperPane() : nullptr;
    if (dynamic_cast<CFormsSplitterView*>(pane))
        pane->SendMessage(UWM_SELECTFORMINTREE, reinterpret_cast<WPARAM>(copy), 0);
}

bool CApplicationSeams::IsImportingPriorYear()
{
    return m_app.IsImportingPriorYear() != FALSE;
}

void CApplicationSeams::SetImportingPriorYear(bool on)
{
    m_app.SetImportingPriorYear(on ? TRUE : FALSE);
}

bool CApplicationSeams::IsReturnModified()
{
    CTaxDoc* doc = m_app.GetActiveDocument();
    return doc && doc->IsModified();
}

void CApplicationSeams::SetReturnModified(bool modified)
{
    m_app.SetReturnModified(modified ? TRUE : FALSE);
}

bool CApplicationSeams::CheckPriorYearPassword(const std::string& storedEntry, const std::string& prompt)
{
    return m_app.CheckPasswordEntry(storedEntry, prompt) != FALSE;
}

void CApplicationSeams::BeginWaitCursor()
{
    ::BeginWaitCursor();
}

void CApplicationSeams::EndWaitCursor()
{
    ::EndWaitCursor();
}

void CApplicationSeams::Log(uint32_t type, const std::string& text)
{
    m_app.WriteLog(static_cast<int>(type), text.c_str());
}

bool CApplicationSeams::GetAutoSave()
{
    return m_app.GetAutoSave() != FALSE;
}

bool CApplicationSeams::SetAutoSave(bool on)
{
    return m_app.SetAutoSave(on ? TRUE : FALSE) != FALSE;
}

bool CApplicationSeams::GetAutoBackup()
{
    return m_app.m_bAutoBackup != FALSE;
}

std::string CApplicationSeams::GetTaxpayerSSN()
{
    CTaxModule* federal = theModuleManager.GetFederal();
    return federal ? federal->GetFieldText("TaxpayerSSN") : std::string();
}

void CApplicationSeams::RunBackupCommand()
{
    m_app.OnFileBackup();
}

BOOL CApplicationSeams::CheckReturnPassword(const std::string& prompt)
{
    return m_app.CheckReturnPassword(prompt);
}

bool CApplicationSeams::PromptReturnFileName(std::string& name, UINT titleId, DWORD flags, bool openDialog)
{
    return m_app.DoPromptReturnFileName(name, titleId, flags, openDialog);
}

void CApplicationSeams::FreeHistory()
{
    m_app.FreeHistory();
}

BOOL CApplicationSeams::LoadHistory()
{
    return m_app.LoadHistory();
}

int CApplicationSeams::GetHistoryCount()
{
    return m_app.GetHistoryCount();
}

BOOL CApplicationSeams::WriteHistory(CReturnDataFile& file)
{
    return m_app.WriteHistory(file);
}

BOOL CApplicationSeams::WriteQnAHistory(CReturnDataFile& file)
{
    return SaveQnAHistory(file);
}

void CApplicationSeams::ReloadAutoSaveAsked()
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->ReloadAutoSaveAsked();
}
