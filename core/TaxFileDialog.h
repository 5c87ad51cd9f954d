#pragma once
// CTaxFileDialog: the program's file dialog, whose OK button can carry a text of the
// caller's (File > Backup names it "Backup").

#include "platform/framework/FileDialog.h"

#include <string>

class CTaxFileDialog : public CFileDialog
{
public:
    using CFileDialog::CFileDialog;

    // The OK button's text; empty keeps the dialog's own.
    std::string m_okText;

protected:
    void OnInitDone() override;
};
