/*
 * Puts the caller's text on the OK button during dialog initialization.
 */
#include "core/TaxFileDialog.h"

void CTaxFileDialog::OnInitDone()
{
    if (!m_okText.empty())
        SetControlText(IDOK, m_okText);
}
