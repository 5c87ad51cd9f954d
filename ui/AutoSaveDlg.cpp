#include "ui/AutoSaveDlg.h"

#include "platform/system/Clock.h"

bool CAutoSaveDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_shownAt = GetTickCount();
    m_pressSeen = false;
    m_keysSeen.reset();
    m_releasedUnseen.reset();
    return true;
}

bool CAutoSaveDlg::WithinGuard() const
{
    return GetTickCount() - m_shownAt < kClickGuardMs;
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
        if (WithinGuard())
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
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        // An eaten key-down types no character either. A key held down from before the
        // question came repeats: as key-downs marked already down (bit 30), or, on some
        // displays, as a release and a new press at the same moment.
        const size_t key = msg->wParam & 0xFF;
        // Space is typed in a field's text: it presses no button here.
        if (key == VK_SPACE && msg->message == WM_KEYDOWN)
            return true;
        const bool repeat = (msg->lParam & (1 << 30)) != 0;
        const bool pressedAgainAtOnce = m_releasedUnseen[key] && GetTickCount() - m_releasedAt[key] < kRepeatGapMs;
        m_releasedUnseen[key] = false;
        if (WithinGuard() || (!m_keysSeen[key] && (repeat || pressedAgainAtOnce)))
            return true;
        m_keysSeen[key] = true;
        break;
    }
    case WM_CHAR:
        // A letter, a digit or a space is text meant for a field: it answers nothing
        // (the buttons' letters answer with Alt).
        if (msg->wParam >= ' ')
            return true;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const size_t key = msg->wParam & 0xFF;
        if (!m_keysSeen[key]) {
            m_releasedUnseen[key] = true;
            m_releasedAt[key] = GetTickCount();
            return true;
        }
        m_keysSeen[key] = false;
        break;
    }
    default:
        break;
    }
    return CDialog::PreTranslateMessage(msg);
}
