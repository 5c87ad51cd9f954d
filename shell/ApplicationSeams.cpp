#include "shell/ApplicationSeams.h"

#include "core/LogFile.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxDoc.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsView.h"
#include "interview/engine/SavedHistory.h"
#include "platform/framework/SplitterWnd.h"
#include "platform/window/Cursor.h"
#include "print/PrintEntryPoints.h"
#include "shell/HistoryItem.h"
#include "shell/MainFrame.h"
#include "shell/TaxApp.h"
#include "shell/TaxDocTemplate.h"
#include "shell/WindowView.h"
#include "ui/Messages.h"

#include <memory>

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

BOOL CApplicationSeams::CheckReturnPassword(CReturnDataFile& file, const std::string& prompt)
{
    return m_app.CheckReturnPassword(file, prompt);
}

std::string CApplicationSeams::OfferBackupOfDamaged(const std::string& path)
{
    return m_app.OfferBackupOfDamaged(path);
}

void CApplicationSeams::ReplaceDamagedByBackup(const std::string& path, const std::string& backup, bool canReplace)
{
    m_app.ReplaceDamagedByBackup(path, backup, canReplace);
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

// ---- CAppServices ----

CFrameWnd* CApplicationSeams::GetMainFrame()
{
    return m_app.GetMainFrame();
}

CWnd* CApplicationSeams::GetUpperPane()
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame ? frame->GetUpperPane() : nullptr;
}

CWnd* CApplicationSeams::GetLowerPane()
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame ? frame->GetLowerPane() : nullptr;
}

CSplitterWnd* CApplicationSeams::GetSplitter()
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame ? &frame->GetSplitter() : nullptr;
}

UpperPaneState CApplicationSeams::QueryUpperPane()
{
    return m_app.CurrentUpperPane();
}

CView* CApplicationSeams::GetCurrentFormsView()
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame ? frame->m_pCurrentFormsView : nullptr;
}

void CApplicationSeams::SetCurrentFormsView(CView* view)
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->m_pCurrentFormsView = dynamic_cast<CFormsView*>(view);
}

CFormsToolBar* CApplicationSeams::GetFormsToolBar()
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame ? &frame->GetFormsToolBar() : nullptr;
}

void CApplicationSeams::ShowFormsToolBar(int nCmdShow)
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->ShowFormsToolBar(nCmdShow);
}

bool CApplicationSeams::IsStatusBarVisible()
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame && frame->IsStatusBarVisible();
}

void CApplicationSeams::ShowStatusBar(bool show)
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->ShowStatusBar(show);
}

void CApplicationSeams::RecreatePanes(const CRuntimeClass* viewClass)
{
    m_app.RecreatePanes(viewClass);
}

CView* CApplicationSeams::ReplaceUpperPane(const CRuntimeClass* viewClass, CSize size)
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame ? ::ReplaceUpperPane(*frame, m_app.m_pDocTemplate, viewClass, size) : nullptr;
}

void CApplicationSeams::ReleaseWindowViewForm()
{
    if (auto* windowView = dynamic_cast<CWindowView*>(GetLowerPane()))
        windowView->ReleaseFormPane();
}

int CApplicationSeams::GetFormZoomLevel()
{
    return m_app.m_nFormZoomLevel;
}

void CApplicationSeams::SetFormZoomLevel(int level)
{
    m_app.m_nFormZoomLevel = level;
    m_app.WriteSettingInt("DATA", "FORMZOOMLEVEL", level);
}

COLORREF CApplicationSeams::GetFormBackgroundColor()
{
    return m_app.m_formBgColor;
}

bool CApplicationSeams::IsCalendarOptionOn()
{
    return m_app.m_bCalendar != FALSE;
}

bool CApplicationSeams::IsFormsTreeShown()
{
    return m_app.m_bShowFormsTree != FALSE;
}

bool CApplicationSeams::IsStatusBarWanted()
{
    return m_app.m_bStatusBarWanted != FALSE;
}

CTaxDoc* CApplicationSeams::GetActiveDocument()
{
    return m_app.GetActiveDocument();
}

void CApplicationSeams::AutoSave()
{
    m_app.AutoSave();
}

bool CApplicationSeams::IsAutoSaving()
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame && frame->IsAutoSaveBusy();
}

bool CApplicationSeams::IsClosing()
{
    return m_app.IsClosing();
}

void CApplicationSeams::PromptForStateModule(short statesInstalled, WORD always)
{
    m_app.PromptForStateModule(statesInstalled, always);
}

bool CApplicationSeams::TakeSiteMapRefresh()
{
    const bool pending = m_app.m_bSiteMapRefreshPending != FALSE;
    m_app.m_bSiteMapRefreshPending = FALSE;
    return pending;
}

bool CApplicationSeams::CommitActiveEntry()
{
    CMainFrame* frame = m_app.GetMainFrame();
    return !frame || frame->CommitActiveField(0, 1) != FALSE;
}

void CApplicationSeams::ShowForms()
{
    m_app.OnForms();
}

void CApplicationSeams::GoBack()
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->SendMessage(WM_COMMAND, ID_GO_BACK);
}

void CApplicationSeams::UpdateHistoryFormEntry(int historyIndex, const FormLocator& locator)
{
    m_app.UpdateHistoryFormEntry(historyIndex, locator);
}

void CApplicationSeams::AddReportToHistory(int report, const std::string& caption)
{
    auto item = std::make_unique<CHistoryItem>(CHistoryItem::kReport, static_cast<BYTE>(report));
    item->SetCaption(caption);
    m_app.SetHistoryIndex(m_app.PushHistoryItem(std::move(item)));
}

void CApplicationSeams::PrintTitledPage(CHTMLWnd& page, const std::string& title)
{
    PrintHTMLPage(&page, FALSE, FALSE, title.c_str());
}
