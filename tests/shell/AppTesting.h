#pragma once
// What the tests of the running program share: a fixture that starts the program
// (theApp) as its main does, with the stand-in modules of the build, answers the
// questions of start-up, and closes and ends it again; entries made through the
// federal module; and returns saved on disk.

#include "shell/TaxApp.h"
#include "tests/support/ModalScript.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class CMainFrame;
class CTaxDoc;
class CTaxModule;

class AppTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Start-up with the command line's arguments: InitInstance's answer. The update
    // question of a first start is not asked (DATA/INITIALSTARTUP is 0) unless a test
    // sets it back.
    bool Start(const std::vector<std::string>& args = {});
    // Start-up, then the messages it posted (the start-up tasks) and the work it put
    // off until the main window is drawn, its files written; fails the test when the
    // program does not start.
    void StartAndSettle(const std::vector<std::string>& args = {});
    // Handles what is waiting (posted messages, due timers).
    static void Pump();
    // Closes the main frame as the user does (the save question, if asked, is answered
    // with saveAnswer) and ends the program; true when the frame went.
    bool Stop(int saveAnswer = IDNO);

    static CMainFrame* Frame();
    static CTaxDoc* Doc();
    static CTaxModule* Federal();

    // An amount typed into a field of the federal return's first copy of the form, with the return
    // marked modified, as the field editors commit it.
    static void EnterMoney(const char* form, const char* field, int64_t cents);
    static void EnterText(const char* form, const char* field, const std::string& text);
    static int64_t Money(const char* form, const char* field);
    static std::string Text(const char* form, const char* field);

    // A program folder of the test's own with the build's files (leaving some out) and
    // its resources.
    static std::string UseProgramFolder(const std::vector<std::string>& leaveOut);

    ModalScript script;
    bool running = false;
};

// The text of a file ("" when it cannot be read).
std::string FileText(const std::string& path);
