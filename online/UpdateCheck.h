#pragma once
// Program and module updates are made by two programs of the update server: the
// automatic update checker and the updater (fetched and checked as
// online/ProgramManifest.h says). This decides when to start them and with which
// argument (product, customer region, modules), and never starts a second one while the
// first runs. The automatic check first makes sure the Internet can be reached with a
// short TCP probe.

#include <string>

inline constexpr char kAutoUpdateProgram[] = "2007AutoUpd.exe";
inline constexpr char kUpdateProgram[] = "2007Upd.exe";
// The probe waits this long for its connection.
inline constexpr int kProbeTimeoutMs = 3000;

// "0001" West, "0002" Central, "0003" East, "0004" for any other state code.
std::string RegionCode(const std::string& stateCode);
// "1040,CONS," and the region of the federal "ClientState".
std::string ClientStateArgument();

// True when a connection to the probe's address ("Online"/"ProbeAddress", host:port)
// is made within kProbeTimeoutMs.
bool IsInternetReachable();

// The automatic check (the main frame's after start-up, "NO": only report an update; "Yes": asked for): runs the
// checker with the argument, the client argument and every loaded module when an update key is installed and the
// Internet can be reached.
void RunAutomaticUpdateCheck(const std::string& argument);

// The update check behind print/PrintSeams.h's RunUpdateCheck: the updater for a module ("FED", a state code) or, with
// "", for the one the user picks among the attached modules. A modified or untitled return is offered to be saved
// first.
void CheckForProgramUpdates(const std::string& module);

// Forgets the programs started (tests start each from scratch).
void ForgetStartedUpdatersForTests();
