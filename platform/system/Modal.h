#pragma once
// Every modal interaction (message boxes, dialogs, property sheets, the common file,
// print and colour dialogs) passes RunModal. In the program it shows the real thing;
// in a test a handler answers it (presses a button, fills in fields, picks a file) and
// records what was shown, so that nothing in a test ever waits for a person.

#include "platform/system/Constants.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CWnd;
class QWidget;

enum class ModalKind
{
    MessageBox,
    Dialog,
    PropertySheet,
    FileOpen,
    FileSave,
    Print,
    PrintSetup,
    Color,
    PrintPreview, // a print preview window: IDOK prints, IDCANCEL closes it
    PopupMenu,    // a pop-up menu: the answer is the chosen command id, 0 for none
};

struct ModalRequest
{
    ModalKind kind = ModalKind::MessageBox;
    bool unprompted = false; // a message box or dialog that came up by itself (CUnpromptedQuestions)
    std::string title;       // the caption shown
    std::string text;        // a message box's text; for other kinds a short description
    UINT style = 0;          // MB_* for message boxes
    int resourceId = 0;      // the dialog's resource number
    CWnd* window = nullptr;  // the dialog or sheet being run: a handler may set its controls
    HWND owner = nullptr;    // a message box's window: it stands over it (none: over the one in front)

    // File dialogs: what the program offers, and the handler's answer in files.
    std::string filter;
    std::string initialFolder;
    std::string fileName;
    std::string defaultExtension;
    std::vector<std::string> files;

    COLORREF color = 0; // the colour dialog's colour, in and out

    // Print dialogs, in and out: the printer (empty: the default one), copies and the
    // page range. A handler that sets fileName answers with printing into that PDF file.
    std::string printerName;
    int copies = 1;
    int fromPage = 0;
    int toPage = 0;

    // A pop-up menu's entries, one text per command ("&Open\t57601"), for a handler to
    // read; it answers with the command id.
    std::vector<std::string> menuItems;
    // The commands among them that stand greyed (the menu shows them, none can be chosen).
    std::vector<UINT> greyedItems;

    // A dialog's control states by control id (a check box: 0 or 1), in and out: what a
    // handler reads and sets for a dialog that has no window of its own yet.
    std::map<int, int> controlValues;
    // A dialog's control texts by control id (edit boxes, statics), in and out. A
    // dialog with a window fills both maps before the handler runs and sets the
    // controls a handler changed.
    std::map<int, std::string> controlTexts;
};

// Answers one modal request with its result (IDOK, IDYES, a command id ...).
using ModalHandler = std::function<int(ModalRequest&)>;

// Installs the handler that answers every modal request (empty: show the real ones).
// Returns the handler it replaces.
ModalHandler SetModalHandler(ModalHandler handler);
bool HasModalHandler();

// Called before every modal interaction is answered or shown (the program closes its
// splash picture there, so that no question ever stands behind it). Returns the hook
// it replaces; an empty one removes it.
std::function<void()> SetModalStartHook(std::function<void()> hook);

// Runs one modal interaction: the start hook runs first; then the handler answers when
// one is installed, else realRun shows it.
int RunModal(ModalRequest& request, const std::function<int()>& realRun);
// True while a modal interaction is shown or answered (the messages handled meanwhile
// run under it).
bool IsModalRunning();

// The application's title: the caption of message boxes and the main window.
void SetAppTitle(const std::string& title);
const std::string& GetAppTitle();

// A message box titled with the application's title.
int AfxMessageBox(const std::string& text, UINT type = MB_OK);

// While one lives, a message box that only tells (the one OK button) waits: it answers
// IDOK at once and is shown when the last of them is released, in the order they came.
// A window rebuilt under a paint hold (a return being opened) shows nothing yet; what
// the work tells on the way is told once the window is drawn again. Questions are
// asked at once all the same.
class CDeferredMessages
{
public:
    CDeferredMessages();
    ~CDeferredMessages();
    CDeferredMessages(const CDeferredMessages&) = delete;
    CDeferredMessages& operator=(const CDeferredMessages&) = delete;

    // Ends this one's wait (the destructor does it otherwise); the waiting messages are
    // shown when it was the last.
    void Release();

private:
    bool m_released = false;
};
// A message box with a caption of its own (the application's title when empty).
int MessageBox(const std::string& text, const std::string& caption, UINT type = MB_OK);
// A message box that belongs to a window of the program (its handle): it stands over
// that window's top-level window, whichever window is in front when it comes (a message
// that comes later than what asked for it).
int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type = MB_OK);

// How a message box finds the toolkit's window of its owner: the window layer installs
// it (platform/window), as the handles are its own.
void SetModalOwnerLookup(std::function<QWidget*(HWND owner)> lookup);

// While one lives, the message boxes and modal dialogs shown come up by themselves, not
// at the user's asking (the questions of the start-up tasks, the autosave question):
// keys that reach such a box in its first second (kTypedAheadMs) were typed before it
// could be seen, for the window behind it; the box does not take them, and they go to
// that window's control with the focus once the box is answered. Such a box carries, as
// the property kTypedAheadUntilProperty, the moment (a QDeadlineTimer deadline) until
// which its keys are held.
inline constexpr char kTypedAheadUntilProperty[] = "typedAheadUntil";
// Whether a CUnpromptedQuestions lives.
bool AreQuestionsUnprompted();

class CUnpromptedQuestions
{
public:
    static constexpr int kTypedAheadMs = 1000;
    CUnpromptedQuestions();
    ~CUnpromptedQuestions();
    CUnpromptedQuestions(const CUnpromptedQuestions&) = delete;
    CUnpromptedQuestions& operator=(const CUnpromptedQuestions&) = delete;
};
