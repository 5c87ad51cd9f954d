#pragma once
// The interview's page commands that prepare electronic or paper filing without
// sending anything: they record the e-file choices in federal fields, clear the PIN and
// preparer fields for a fresh entry, and check that a state's interview was completed
// before its return is filed. Each continues the interview unless the user chose to go
// to the state interview instead.

#include <string>

class CModuleManager;
class CTaxView;

// Runs the command when it is one of these (the name as the command table spells it);
// false for any other name.
bool RunEFileOptionCommand(CTaxView& view, CModuleManager* modules, const std::string& command);
