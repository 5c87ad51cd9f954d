#include "ui/AutoSaveDlg.h"

#include "platform/system/Clock.h"

bool CAutoSaveDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_shownAt = GetTickCount();
    m_pressSeen = false;
    return true;
}

bool CAutoSaveDlg::PreTranslateMessage(MSG* msg)
{
    switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        if (GetTickCount() - m_shownAt < kClickGuardMs)
            return true;
        m_pressSeen = true;
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if (!m_pressSeen)
            return true;
        m_pressSeen = false;
        break;
    default:
        break;
    }
    return CDialog::PreTranslateMessage(msg);
}
