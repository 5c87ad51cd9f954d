#pragma once
// The interview view of the interview tests with electronic filing installed: its page
// commands reach the e-file part, settings are kept in memory.

#include "tests/interview/TaxViewTesting.h"
#include "tests/print/PrintTesting.h"

class CTaxModule;

class EFileViewTest : public TaxViewTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs a page command as the page's push button does.
    LRESULT Run(const char* command);
    CTaxModule* Federal();
    CFormManager* Forms();

    MemorySettings settings;

private:
    CSettingsStore* m_previousSettings = nullptr;
};
