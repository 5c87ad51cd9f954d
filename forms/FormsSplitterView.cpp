#include "forms/FormsSplitterView.h"

#include "core/ChildForms.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "forms/FormsTreeView.h"
#include "forms/FormsView.h"
#include "platform/framework/RuntimeClass.h"
#include "platform/framework/WinApp.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"

#include <algorithm>

int FormsTreeWidth(bool wanted, int stored, int cx)
{
    if (!wanted)
        return 0;
    const int chosen = cx < 900 ? 140 : cx < 1100 ? 350 : 450;
    if (stored <= 0)
        return chosen;
    // A width stored in a wider window (or dragged wide) is kept up to half the view, or
    // the width the view would choose if that is more, so the form always keeps its room.
    return std::min(stored, std::max(chosen, cx / 2));
}

int FormsTreeDefaultWidth(int clientWidth)
{
    return clientWidth < 1002 ? 140 : clientWidth < 1200 ? 350 : 450;
}

CFormsSplitterView::CFormsSplitterView() = default;
CFormsSplitterView::~CFormsSplitterView() = default;

CFormsView* CFormsSplitterView::GetFormsView() const
{
    return m_splitter.GetSafeHwnd() ? dynamic_cast<CFormsView*>(m_splitter.GetPane(0, 1)) : nullptr;
}

CFormsTreeView* CFormsSplitterView::GetTreeView() const
{
    return m_splitter.GetSafeHwnd() ? dynamic_cast<CFormsTreeView*>(m_splitter.GetPane(0, 0)) : nullptr;
}

int CFormsSplitterView::OnCreate(CREATESTRUCT* cs)
{
    if (CView::OnCreate(cs) == -1)
        return -1;
    if (!m_splitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, kSplitterId))
        return -1;
    CCreateContext context;
    context.m_pCurrentDoc = GetDocument();
    context.m_pCurrentFrame = GetParentFrame();
    const CRect client = GetClientRect();
    if (!m_splitter.CreateView(0, 1, RuntimeClass<CFormsView>(), CSize(client.Width(), client.Height()), &context) ||
        !m_splitter.CreateView(0, 0, RuntimeClass<CFormsTreeView>(), CSize(0, client.Height()), &context))
        return -1;
    AppServices().SetCurrentFormsView(GetFormsView());
    return 0;
}

void CFormsSplitterView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // The tree's first fill asks the forms view which copy it shows.
    if (CFormsView* view = GetFormsView())
        view->OnInitialUpdate();
    if (CFormsTreeView* tree = GetTreeView())
        tree->OnInitialUpdate();
}

void CFormsSplitterView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    if (!m_splitter.GetSafeHwnd())
        return;
    const int width =
        FormsTreeWidth(AppServices().IsFormsTreeShown(), Settings().GetSettingInt("DATA", "FORMSSPLITTERWIDTH", 0), cx);
    m_splitter.MoveWindow(0, 0, cx, cy);
    m_splitter.SetColumnInfo(0, width, 0);
    m_splitter.RecalcLayout();
}

void CFormsSplitterView::ShowTree(bool show)
{
    int width = 0;
    if (show) {
        const int cx = GetClientRect().Width();
        int stored = Settings().GetSettingInt("DATA", "FORMSSPLITTERWIDTH", 0);
        if (stored <= 0) {
            stored = FormsTreeDefaultWidth(cx);
            Settings().WriteSettingInt("DATA", "FORMSSPLITTERWIDTH", stored);
        }
        width = FormsTreeWidth(true, stored, cx);
    }
    m_splitter.SetColumnInfo(0, width, 0);
    m_splitter.RecalcLayout();
}

void CFormsSplitterView::OnDraw(CDC*) {}

LRESULT CFormsSplitterView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CFormsView* view = GetFormsView();
    CFormsTreeView* tree = GetTreeView();
    switch (message) {
    case UWM_COMMITFIELD:
        return view ? view->SendMessage(UWM_COMMITFIELD, wParam, lParam) : 1;
    case UWM_SHOWFORMSTREE:
        ShowTree(wParam != 0);
        return 0;
    case UWM_GETFOCUSFIELD:
        return view ? view->SendMessage(UWM_GETFOCUSFIELD, wParam, lParam) : 0;
    case UWM_GETCURRENTMODULE:
        return view ? reinterpret_cast<LRESULT>(view->GetFormWnd().GetModule()) : 0;
    case UWM_SELECTFORMINTREE:
        return tree ? tree->SendMessage(UWM_SELECTFORMINTREE, wParam, lParam) : 0;
    case UWM_REFRESHFORMSTREE:
        if (tree)
            tree->SyncCopyItems();
        return 1;
    case UWM_FORMCOPYCHANGED:
        // An entry may have made or removed copies of other forms (a schedule made for
        // an amount carried to it) besides retitling its own.
        if (tree)
            tree->SyncCopyItems();
        if (tree && wParam)
            tree->OnFormCopyChanged(reinterpret_cast<CFormCopy*>(wParam));
        return 1;
    default:
        return CView::WindowProc(message, wParam, lParam);
    }
}

void ShowFormInUpperPane(FormLocator locator, int parentMode)
{
    CAppServices& app = AppServices();
    CTaxModule* module = theModuleManager.GetModule(locator.moduleIndex);
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    if (!app.GetMainFrame() || !forms)
        return;
    if (locator.copyNumber == 0) {
        auto* current = dynamic_cast<CFormsView*>(app.GetCurrentFormsView());
        CFormCopy* shown = current ? current->GetFormWnd().GetCopy() : nullptr;
        CFormCopy* made = nullptr;
        if (parentMode == 1 && shown)
            made = CreateChildForm(forms, shown, 1, locator.formId);
        else if (parentMode == 2 && shown && shown->GetParent())
            made = CreateChildForm(forms, shown->GetParent(), 1, locator.formId);
        else if (parentMode == 0)
            made = CreateRootForm(forms, locator.formId);
        if (!made)
            return;
        locator.copyNumber = made->GetCopyNumber();
    }
    auto* splitterView = dynamic_cast<CFormsSplitterView*>(app.GetUpperPane());
    if (!splitterView) {
        app.RecreatePanes(RuntimeClass<CFormsSplitterView>());
        splitterView = dynamic_cast<CFormsSplitterView*>(app.GetUpperPane());
        if (!splitterView || !splitterView->GetFormsView())
            return;
        splitterView->GetFormsView()->SetLocator(locator);
        splitterView->SendMessage(WM_INITIALUPDATE);
        splitterView->SendMessage(UWM_SHOWFORMSTREE, app.IsFormsTreeShown() ? 1 : 0);
    } else if (CFormsView* view = splitterView->GetFormsView()) {
        view->SetLocator(locator);
        view->ShowForm();
    }
    app.ShowFormsToolBar(SW_HIDE);
}
