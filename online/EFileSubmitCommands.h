#pragma once
// The interview's page commands that file electronically: submit the return now
// (IDC_CREATEEFFILE, IDC_CREATETRANSEFFILE), make the filing copy for a later submission
// (IDC_TRANSEFFILELATER), submit it to one e-file site alone (IDC_ASPUPLOAD: site 1,
// IDC_ASPUPLOAD2: site 2) and download the status of a filed return (IDC_GETEFSTATUS), which then shows the
// welcome-back page and saves a return that has a name.

#include "platform/system/Constants.h"

#include <string>

class CModuleManager;
class CTaxView;

// Runs the command when it is one of these and sets its result; false for any other name.
bool RunEFileSubmitCommand(CTaxView& view, CModuleManager* modules, const std::string& command, LRESULT& result);
