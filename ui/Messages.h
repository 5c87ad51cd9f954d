#pragma once
// The system's private window messages and its own command ids: one catalogue for
// every window of every subsystem, so that a sender and its handler always agree on a
// number and on what travels in wParam and lParam.
//
// Private messages are numbered from 0x800 and named UWM_. Unless a line says
// otherwise, wParam and lParam are 0, the result is ignored by the sender and a handler
// returns 1. S marks a message that is sent (the sender waits for the result), P one
// that is posted. A pointer passed in a parameter belongs to the sender. A message sent
// to a window that is gone, or that has no handler for it, answers 0: senders that use
// the result read 0 as "none" (no focused field, no module) or as a refusal.
//
// The framework's own command ids (ID_FILE_NEW 57600 ... ID_APP_ABOUT 57664, ID_HELP
// 57670, ID_VIEW_TOOLBAR 59392, ID_VIEW_STATUS_BAR 59393) keep their framework values
// and live with the framework in platform/system/Constants.h.

#include "platform/system/Constants.h"

#include <cstdint>

class CFormField;

// ---- Field editing and focus ----

// S, an editing child (a form's field, a page's control) to its parent: move the focus.
// wParam 0 = to the next field, 1 = to the previous one (Shift+Tab), 2 = stay and give
// the current field the focus again; lParam the sending control or 0.
inline constexpr UINT UWM_NEXTFIELD = 0x800;

// S, a field edit to its form window: scroll the field being edited into view.
inline constexpr UINT UWM_ENSUREVISIBLE = 0x801;
// S or P, the validating window to the window that shows the hint: show why an entry
// was refused. wParam the refusal kind, read with the field's type: 0 a character the
// field does not take or an amount out of range, 1 a month outside 1-12, 2 a day
// outside 1-31, 3 an unreadable date or a three-digit year, 4 a date outside the
// allowed range. lParam the field object or the control concerned, -1 for none.
// (The handlers, the form window and the page view, define the kinds; the page view
// posts 0 as lParam after a refused commit, and reads only the kind.)
inline constexpr UINT UWM_INVALIDENTRY = 0x802;
// S, a field edit or masked edit to its parent: Esc was pressed; wParam 0 hides the hint.
inline constexpr UINT UWM_CANCELENTRY = 0x803;
// S, to the interview view, which passes it through the window view to its form window:
// the keyboard left the page's box of a field for another window of the main window,
// or the page is made anew. The form below shows no editor any more (UWM_GOTOFIELD from
// the page's box put it there) unless the form has the keyboard itself.
inline constexpr UINT UWM_PAGEFIELDLEFT = 0x804;
// S, to the interview view: go to the interview target named by the text in lParam
// (a script and question). Result 1 when the page was shown, 0 when the target could
// not be loaded (the current page stays).
inline constexpr UINT UWM_GOTOQUESTIONNAME = 0x805;
// S: validate and store the text of the field being edited. wParam and lParam are
// passed through from the caller of the main frame's commit (0 and 1 before a menu
// command, 1 and 0 on close). Result non-zero = accepted (or nothing was being
// edited); 0 = refused: the handler has shown why and put the focus back, and the
// sender must cancel whatever asked for the commit.
inline constexpr UINT UWM_COMMITFIELD = 0x80b;
// S: result = pointer to the FormLocator of the field or control with the focus, 0 when none.
inline constexpr UINT UWM_GETFOCUSFIELD = 0x80c;
// S: a value was stored; the receiver refreshes what depends on values (the main frame
// passes it on to the main toolbar, which rebuilds its refund/owe panel).
inline constexpr UINT UWM_FIELDCOMMITTED = 0x80d;
// S: result = the module record (CTaxModule*) of what the receiver shows, 0 when none.
inline constexpr UINT UWM_GETCURRENTMODULE = 0x80e;
// P, to the form window: redraw every value of the form copy shown.
inline constexpr UINT UWM_REFRESHFORM = 0x810;
// S, a form button to its form window on Enter: commit the field, then go back in the
// history (refused: UWM_NEXTFIELD with 2).
inline constexpr UINT UWM_FORMGOBACK = 0x811;
// S, to the main frame: lParam the field object that got the focus or changed its
// flags; the frame shows the field's state in status pane 1.
inline constexpr UINT UWM_SHOWFIELDSTATE = 0x812;
// S, the main frame to its active view while it is being sized: re-read the client area.
inline constexpr UINT UWM_FRAMESIZING = 0x813;
// S: a field's value changed outside the receiver, which repaints that field when it
// shows it; lParam points to a FieldChangedInfo (below). The interview and window views
// pass it on to their form window. (The form window, which handles it, defines the
// record: the form number rather than the form copy, so that a page control can say
// which form it means before any copy is loaded.)
inline constexpr UINT UWM_FIELDCHANGED = 0x814;
// UWM_FIELDCHANGED's wParam when a page stored an entry (no text): whatever the return
// calculates from it may have changed, so a form window shows its calculated lines anew.
inline constexpr WPARAM kFieldStored = 2;
// S (once P): give the focus to a field of the form shown; wParam the field number,
// lParam the form number (both 1-based). The form below the interview, which never takes
// the keyboard from the page, stands its editor there as the page's box's mirror.
inline constexpr UINT UWM_GOTOFIELD = 0x815;
// S, a skinned button to its parent: wParam a memory context whose window origin is
// the button's top-left corner in the parent's client coordinates, lParam the button's
// window handle; the parent paints its own background under the button into it.
inline constexpr UINT UWM_PAINTCHILDBKGND = 0x816;
// S, the interview view to its page view: wParam the new text (a const char*); it becomes
// the text of the focused page control, marked modified and selected. Result 0.
inline constexpr UINT UWM_SETFIELDTEXT = 0x826;
// S, the interview view to a field edit: result = the field object the edit is bound to.
inline constexpr UINT UWM_GETEDITFIELD = 0x828;
// S: lParam a field object. Result: the text length limit of that field as the
// receiver's form shows it (the places/length byte of the field's layout entry), 0
// when the form shown has no entry for it; views pass it on to their form window.
// (The form window, which answers it, defines the result; the page's text edits use
// a result above 0 as their length limit.)
inline constexpr UINT UWM_LOCATEFIELD = 0x82a;

// P, a form window to itself: the focus left its list for another window of the same
// top-level window; the list takes its choice and goes, as the value drawn in its box.
inline constexpr UINT UWM_CHOICEFOCUSLEFT = 0x860;
// P, a form window to itself: the keyboard came to the window while its current field
// stood without an editor (below the interview, the page had the keyboard). Unless a
// click placed the editor on the box clicked meanwhile, it comes back on that field.
inline constexpr UINT UWM_EDITORBACK = 0x862;

// What UWM_FIELDCHANGED points at.
struct FieldChangedInfo
{
    uint32_t formNumber = 0;     // the form of the copy (1-based), as its module numbers it
    CFormField* field = nullptr; // the field whose value changed
    const char* text = nullptr;  // the control's current text, or null
    int32_t choiceIndex = 0;     // a list's new selection, else 0
};

// ---- Interview and pages ----

// S, to the interview view: prepare for a page before it is shown; lParam the page
// record (QuestionRecord*), wParam the push mode.
inline constexpr UINT UWM_SETQUESTION = 0x817;
// S, to the interview view: go to an interview page. lParam the page record; wParam's
// low word 1 = push it onto the history, high word 1 = replace the current entry (menu
// commands send 0x10000).
inline constexpr UINT UWM_GOTOQUESTION = 0x818;
inline constexpr WPARAM kGoToQuestionReplace = 0x10000;
// S, the interview view to the window view: wParam non-zero loads, 0 unloads the form
// kept by UWM_SETPAGEFORM.
inline constexpr UINT UWM_SHOWPAGEFORM = 0x81a;
// S: the form that belongs to a page. To the interview view: wParam 1 = lParam points
// to the FormLocator to keep, 0 = lParam is the page record whose form is set up. To
// the window view: lParam always points to the 8-byte FormLocator, which is copied.
inline constexpr UINT UWM_SETPAGEFORM = 0x81c;
// S, to the interview view: run a page command; wParam the command name ("IDC_CONTINUE"),
// lParam the argument text (both const char*).
inline constexpr UINT UWM_PAGECOMMAND = 0x825;
// S, a page view or one of its link windows to the page view's parent: a link was
// activated; wParam the link text (const char*, the HREF).
inline constexpr UINT UWM_LINKCLICKED = 0x827;
// S, the interview view to the main window after a page is shown: wParam 1, lParam the
// page record. The main frame returns 1 and does nothing else.
inline constexpr UINT UWM_PAGECHANGED = 0x829;
// S, the window view to the interview view: show or hide Continue as the current page's
// window list says.
inline constexpr UINT UWM_UPDATECONTINUE = 0x83b;
// S, a skinned button to its parent: wParam the CDIBButton, lParam 1 = the mouse has
// rested on it (hover held), 0 = the mouse left it.
inline constexpr UINT UWM_BUTTONHOVER = 0x842;
// S, the type-ahead edit to its owner: the search text changed.
inline constexpr UINT UWM_SEARCHTEXTCHANGED = 0x843;
// S, the type-ahead list to its owner: lParam the chosen entry's text (const char*).
inline constexpr UINT UWM_SEARCHITEMCHOSEN = 0x844;
// S: an entry of a navigation menu was chosen; wParam the entry's full text (const
// char*, valid only during the call). A submenu passes it up to the top menu, which
// passes it to its command target.
inline constexpr UINT UWM_NAVMENUCOMMAND = 0x845;

// ---- The window view (lower pane) and the panes of the frame ----

// S, to the window view: wParam SW_SHOW or 0: show the form pane.
inline constexpr UINT UWM_SHOWFORMPANE = 0x806;
// S, to the window view, wParam SW_SHOW: show the expert-help, instructions, history or
// site-map pane.
inline constexpr UINT UWM_SHOWEXPERTHELP = 0x807;
inline constexpr UINT UWM_SHOWINSTRUCTIONS = 0x808;
inline constexpr UINT UWM_SHOWHISTORY = 0x809;
inline constexpr UINT UWM_SHOWSITEMAP = 0x80a;
// S, to the window view: wParam SW_SHOW shows the lower row (the upper row then gets 51 %
// of the height), 0 hides it.
inline constexpr UINT UWM_SHOWWINDOWVIEW = 0x81d;
// S, a form window to the main window: lParam the title of the form shown (const char*).
inline constexpr UINT UWM_SETFORMTITLE = 0x81e;
// S, to the window view: hide every pane, then show the selected one when wParam is SW_SHOW.
inline constexpr UINT UWM_LAYOUTPANES = 0x821;
// S, to the form window: close the copy shown; unless wParam is 1 (or the frame's
// autosave tick is running) an autosave tick runs first.
inline constexpr UINT UWM_UNLOADFORM = 0x824;
// S, the forms explorer, forms tree and report code to the main window, which passes it
// to the forms toolbar: lParam a command-state text ("EXPLORER_VIEW", "ENABLE_OPEN" ...).
inline constexpr UINT UWM_EXPLORERSTATE = 0x83e;
// S, to the window view: rebuild the state entries of the site map.
inline constexpr UINT UWM_REFRESHSITEMAP = 0x841;

// ---- Forms explorer and forms tree ----

// P, to the forms explorer or tree: open the selected copy / form.
inline constexpr UINT UWM_OPENSELECTEDCOPY = 0x81f;
inline constexpr UINT UWM_OPENSELECTEDFORM = 0x820;
// S, to the forms splitter view: wParam 1 shows the tree column at its stored width, 0 hides it.
inline constexpr UINT UWM_SHOWFORMSTREE = 0x84a;
// S, to the forms splitter view (passed on to its tree): wParam a form copy to select.
inline constexpr UINT UWM_SELECTFORMINTREE = 0x84b;
// S, the forms view to its parent: rebuild the forms tree.
inline constexpr UINT UWM_REFRESHFORMSTREE = 0x84c;
// S, a form window to the forms splitter view: wParam the form copy whose data changed.
inline constexpr UINT UWM_FORMCOPYCHANGED = 0x84d;
// P, the forms view to itself: a form copy was deleted; the copy buttons follow the
// copies that are left.
inline constexpr UINT UWM_COPIESCHANGED = 0x84f;

// ---- Start-up and state modules (handled by the main frame) ----

// P, the document template to the main window after every opening; wParam is passed on
// to UWM_STARTUPTASKS.
inline constexpr UINT UWM_RETURNOPENED = 0x831;
// P, the main frame to itself: run the start-up tasks.
inline constexpr UINT UWM_STARTUPTASKS = 0x82e;
// S, the main frame to itself: wParam a module position (1-based); attach that state.
// lParam 1 when the opening of a return attaches it without asking: no change of the
// user's, so the return is not marked modified.
inline constexpr UINT UWM_STATEINSTALLED = 0x82d;
// S, the main frame to itself: wParam 1 = states are installed but not all attached,
// 0 = no state module is installed.
inline constexpr UINT UWM_OFFERSTATES = 0x823;
// P, the opening box to itself: the return is open; the box ends once the main window
// has drawn it.
inline constexpr UINT UWM_OPENEDRETURNDRAWN = 0x84e;

// ---- Line-item details, Print Center, widgets ----

// S, the details dialog's header buttons to the details grid: sort by a column.
inline constexpr UINT UWM_SORTBYDATE = 0x838;
inline constexpr UINT UWM_SORTBYDESCRIPTION = 0x839;
inline constexpr UINT UWM_SORTBYAMOUNT = 0x83a;
// S, a Print Center page to its property sheet: validate the page before the sheet closes.
inline constexpr UINT UWM_VALIDATEPRINTPAGE = 0x83f;
// S, a caption label to its parent: wParam the label's control id. Nothing handles it.
inline constexpr UINT UWM_LABELCLICKED = 0x822;

// ---- Document update hints (CDocument::UpdateAllViews) ----
inline constexpr LPARAM kHintHistory = 1;
inline constexpr LPARAM kHintStates = 4;
inline constexpr LPARAM kHintPriorYearImport = 32;
inline constexpr LPARAM kHintSiteMap = 128;

// ======== Command ids ========
// Menu commands lie from 32772 up; older and internal commands below 3500.

// ---- Panes, forms, help and toolbar commands (103-315) ----
inline constexpr UINT ID_VIEW_FORMS = 103;
inline constexpr UINT ID_PANE_HISTORY = 108;
inline constexpr UINT ID_QNA_CONTINUE = 110;
inline constexpr UINT ID_QNA_DETAILS = 115;
inline constexpr UINT ID_QNA_STEP1 = 116;
inline constexpr UINT ID_QNA_STEP2 = 117;
inline constexpr UINT ID_QNA_STEP3 = 118;
inline constexpr UINT ID_QNA_STEP4 = 119;
inline constexpr UINT ID_QNA_STEP5 = 120;
inline constexpr UINT ID_QNA_STEP6 = 121;
inline constexpr UINT ID_QNA_STEP7 = 123; // 122 is not used
inline constexpr UINT ID_FORM_CLOSE = 133;
inline constexpr UINT ID_WINDOWVIEW_CLOSE = 136;
inline constexpr UINT ID_VIEW_ZOOMWINDOWVIEW = 137;
inline constexpr UINT ID_FORM_FORMSLIST = 138;
inline constexpr UINT ID_HELPCENTER_BACK = 141;
inline constexpr UINT ID_HELPCENTER_FORWARD = 142;
inline constexpr UINT ID_HELPCENTER_SEARCH = 143;
inline constexpr UINT ID_HELP_PRINTPAGE = 144;
inline constexpr UINT ID_HELP_CONTENTSPAGE = 147;
inline constexpr UINT ID_HELPCENTER_INDEX = 147;
inline constexpr UINT ID_HELP_FORMINSTRUCTIONS = 148;
inline constexpr UINT ID_ABOUT_LICENSE = 153;
inline constexpr UINT ID_ABOUT_CREDITS = 154;
inline constexpr UINT ID_HELP_IRSPUBS = 156;
inline constexpr UINT ID_REPORT_PRINT = 158;
inline constexpr UINT ID_REPORT_FORMS = 174;
inline constexpr UINT ID_FORMS_OPENQNA = 271;
inline constexpr UINT ID_PANE_EXPERTHELP = 272;
inline constexpr UINT ID_STATE_INSTALLBUTTON = 274; // the no-state prompt's Install State
inline constexpr UINT ID_PAGE_PREVIOUS = 275;
inline constexpr UINT ID_PAGE_NEXT = 276;
inline constexpr UINT ID_FORM_INSTRUCTIONS = 277;
inline constexpr UINT ID_QNA_FORMINSTRUCTIONS = 279;
inline constexpr UINT ID_PANE_SITEMAP = 281;
inline constexpr UINT ID_TOOLS_SITEMAP = 282;
inline constexpr UINT ID_ONLINE_CHECKUPDATES = 290;
inline constexpr UINT ID_FORMSBAR_OPEN = 291;
inline constexpr UINT ID_FORMSBAR_OPENQNA = 292;
inline constexpr UINT ID_FORMSBAR_DELETE = 293;
inline constexpr UINT ID_RETURN_EFILECENTER = 294;
inline constexpr UINT ID_TOOLS_ENCRYPTIONTYPE = 295;
inline constexpr UINT ID_HELPCENTER_CONTENTS = 296;
inline constexpr UINT ID_STATE_QNAINTRO = 304;
inline constexpr UINT ID_POPUP_CLOSE = 310;
inline constexpr UINT ID_FORM_ZOOMIN = 314;
inline constexpr UINT ID_FORM_ZOOMOUT = 315;

// ---- Forms explorer (1010-1012) and the Print Center ----
inline constexpr UINT ID_FORMS_OPENCOPY = 1010;
inline constexpr UINT ID_FORMS_DELETECOPY = 1011;
inline constexpr UINT ID_FILE_PRINTCENTER = 1549;

// ---- Older commands (3300-3500) ----
inline constexpr UINT ID_RETURN_EFSTATUS = 3309;
inline constexpr UINT ID_QNA_CLEAREFALERT = 3311; // Ctrl+Alt+Shift+D
inline constexpr UINT ID_FILE_DELETERETURN = 3317;
inline constexpr UINT ID_REPORTS_NATIONALAVERAGES = 3336;
inline constexpr UINT ID_UPDATE_REMINDER_CHECKNOW = 3340;
inline constexpr UINT ID_REPORTS_EFINSTRUCTIONS = 3348;
inline constexpr UINT ID_ONLINE_UPDATES = 3355;
inline constexpr UINT ID_HELP_TECHSUPPORT = 3361;
inline constexpr UINT ID_REPORTS_DISPOSALS = 3362;
inline constexpr UINT ID_HELP_LOADSCRIPT = 3372;
inline constexpr UINT ID_RETURN_AMENDEDQNA = 3374;
inline constexpr UINT ID_TOOLS_CALCULATOR2 = 3385;
inline constexpr UINT ID_ACCEL_ALTT = 3390;
inline constexpr UINT ID_ACCEL_ALTN = 3391;
inline constexpr UINT ID_ACCEL_ALTI = 3392;
inline constexpr UINT ID_ACCEL_ALTC = 3394;
inline constexpr UINT ID_REPORTS_SHORTTERMGAINS = 3396;
inline constexpr UINT ID_REPORTS_LONGTERMGAINS = 3397;
inline constexpr UINT ID_FILE_IMPORT_GAINSKEEPER = 3403;
inline constexpr UINT ID_HELP_EXPERTHELP = 3404;
inline constexpr UINT ID_REPORTS_STATEDEPRECIATION = 3406;
inline constexpr UINT ID_HELP_TAXPAYERSUPPORT = 3407;
inline constexpr UINT ID_RETURN_IRSREFUNDSTATUS = 3408;
inline constexpr UINT ID_EDIT_SHOWCALENDAR = 3409;
inline constexpr UINT ID_RETURN_EXTENSIONQNA = 3417;
inline constexpr UINT ID_RETURN_EXTENSIONFORM = 3418;
inline constexpr UINT ID_TOOLS_LOGGING = 3420;
inline constexpr UINT ID_ACCEL_ALTY = 3421;
inline constexpr UINT ID_ACCEL_ALTB = 3422;
inline constexpr UINT ID_ACCEL_ALTJ = 3423;
inline constexpr UINT ID_ACCEL_ALTX = 3425;
inline constexpr UINT ID_TOOLS_TOOLBAR = 3426;
inline constexpr UINT ID_TOOLS_STATUSBAR = 3427;
inline constexpr UINT ID_TOOLS_OPTIONS = 3434;
inline constexpr UINT ID_FILE_PRINTCENTER2 = 3435;
inline constexpr UINT ID_HELP_GLOSSARY = 3443;
inline constexpr UINT ID_FILE_IMPORT_W2 = 3444;
inline constexpr UINT ID_RETURN_BASICINFO = 3445;
inline constexpr UINT ID_RETURN_QNAREVIEW = 3446;
inline constexpr UINT ID_RETURN_NEXTYEAR = 3447;
inline constexpr UINT ID_FILE_PRINTBLANKFORMS = 3456;
inline constexpr UINT ID_HELP_TOUR = 3457;
inline constexpr UINT ID_HELP_HTMLPREPROCESSOR = 3460;
inline constexpr UINT ID_TOOLS_NAVMENUS = 3464;
inline constexpr UINT ID_REPORTS_COLLEGEAID = 3466;
inline constexpr UINT ID_ONLINE_UPDATECHECK = 3470;
inline constexpr UINT ID_RETURN_DOWNLOADEFSTATUS = 3486;

// ---- Menu commands (32772 up) ----
inline constexpr UINT ID_FILE_PRINTRETURN = 32772;
inline constexpr UINT ID_FILE_BACKUP = 32774;
inline constexpr UINT ID_EDIT_OPENSUPPORTINGFORM = 32776;
inline constexpr UINT ID_EDIT_OVERRIDE = 32777;
inline constexpr UINT ID_EDIT_CLEAROVERRIDE = 32778;
inline constexpr UINT ID_EDIT_MARKESTIMATE = 32779;
inline constexpr UINT ID_EDIT_ADDDETAILS = 32780;
inline constexpr UINT ID_RETURN_FEDERALQNA = 32781;
inline constexpr UINT ID_VIEW_FORMSEXPLORER = 32782;
inline constexpr UINT ID_RETURN_ALERTS = 32783;
inline constexpr UINT ID_FORM_CALCULATOR = 32784;
inline constexpr UINT ID_GO_QNA = 32785;
inline constexpr UINT ID_RETURN_FILEPAPER = 32788;
inline constexpr UINT ID_RETURN_FILEELECTRONIC = 32789;
inline constexpr UINT ID_RETURN_W4 = 32790;
inline constexpr UINT ID_STATE_QNA = 32791;
inline constexpr UINT ID_STATE_REVIEWFORMS = 32792;
inline constexpr UINT ID_STATE_ALERTS = 32793;
inline constexpr UINT ID_STATE_SELECT = 32795;
inline constexpr UINT ID_STATE_RESETDATA = 32796;
inline constexpr UINT ID_STATE_PROMO = 32797;
inline constexpr UINT ID_TOOLS_AUTOSAVE = 32804;
inline constexpr UINT ID_GO_NOTHING = 32807; // carried by pages; does nothing
inline constexpr UINT ID_FORMS_EXPANDFOLDER = 32816;
inline constexpr UINT ID_FORMS_COLLAPSEFOLDER = 32817;
inline constexpr UINT ID_FORM_NEWCOPY = 32822;
inline constexpr UINT ID_FORM_PREVCOPY = 32824;
inline constexpr UINT ID_FORM_NEXTCOPY = 32825;
inline constexpr UINT ID_FORM_PRINTCOPY = 32826;
inline constexpr UINT ID_FORM_SUPPORTINGFORM = 32828;
inline constexpr UINT ID_ONLINE_TAXCENTER = 32830;
inline constexpr UINT ID_FORM_HELP = 32831;
inline constexpr UINT ID_FORM_DETAILS = 32832;
inline constexpr UINT ID_RETURN_RUNALERTS = 32854;
inline constexpr UINT ID_TOOLS_TAXSUMMARY = 32855;
inline constexpr UINT ID_RETURN_EFILE = 32856;
inline constexpr UINT ID_GO_BACK = 32861;
inline constexpr UINT ID_GO_FORWARD = 32862;
inline constexpr UINT ID_EDIT_DELETE = 32867;
inline constexpr UINT ID_TOOLS_HISTORY = 32878;
inline constexpr UINT ID_GO_BOOKMARK = 32879;
inline constexpr UINT ID_GO_HOME = 32881;
inline constexpr UINT ID_HELP_SEARCH = 32882;
inline constexpr UINT ID_FORMS_LASTFIELDFORM = 32900;
inline constexpr UINT ID_ONLINE_TAXTIPS = 32946;
inline constexpr UINT ID_ONLINE_TAXLAWCHANGES = 32947;
inline constexpr UINT ID_ONLINE_TAXLINKS = 32949;
inline constexpr UINT ID_ONLINE_HOMEPAGE = 32950;
inline constexpr UINT ID_HELP_PROGRAMHELP = 32951;
inline constexpr UINT ID_STATE_INSTALL = 32953;
inline constexpr UINT ID_ONLINE_FORMSANDPUBS = 32954;
inline constexpr UINT ID_REPORTS_JOINTVSSEPARATE = 32958;
inline constexpr UINT ID_ONLINE_IRSFAQ = 32962;
inline constexpr UINT ID_ONLINE_RELEASEDATES = 32968;
inline constexpr UINT ID_ONLINE_FAQ = 32970;
inline constexpr UINT ID_ONLINE_SUPPORT = 32972;
inline constexpr UINT ID_ONLINE_TAXCALENDAR = 32973;
inline constexpr UINT ID_ONLINE_SUGGESTION = 32974;
inline constexpr UINT ID_FILE_PREVIEWRETURN = 32975;
inline constexpr UINT ID_REPORTS_PAPERINSTRUCTIONS = 32976;
inline constexpr UINT ID_REPORTS_PRIORYEAR = 32977;
inline constexpr UINT ID_REPORTS_TAXCALCULATOR = 32980;
inline constexpr UINT ID_REPORTS_TRENDORA = 32981;
// The one placeholder button of toolbar resource 240 (both framework toolbars load it;
// the visible buttons are skinned buttons). It has no handler.
inline constexpr UINT ID_TOOLBAR_PLACEHOLDER = 32990;
inline constexpr UINT ID_QNA_EFBYPASS = 32996;
inline constexpr UINT ID_RETURN_EFSTATUSONLINE = 33002;
inline constexpr UINT ID_HELP_SYSTEMINFO = 33005;
inline constexpr UINT ID_FILE_PASSWORD_CHANGE = 33008;
inline constexpr UINT ID_FILE_PASSWORD_DELETE = 33009;
inline constexpr UINT ID_FILE_PASSWORD_ADD = 33010;
inline constexpr UINT ID_TOOLS_CALCULATOR = 33011;
inline constexpr UINT ID_FILE_IMPORT_PRIORYEAR = 33018;
inline constexpr UINT ID_RETURN_AMENDEDFORM = 33022;
inline constexpr UINT ID_REPORTS_DEPRECIATION = 33023;
inline constexpr UINT ID_REPORTS_FUTUREDEPRECIATION = 33024;
inline constexpr UINT ID_REPORTS_SAVINGSCALC = 33026;
inline constexpr UINT ID_REPORTS_LOANCALC = 33027;
inline constexpr UINT ID_HELP_ACCURACYGUARANTEE = 33029;
inline constexpr UINT ID_RETURN_LIFEEVENTS = 33030;
inline constexpr UINT ID_FILE_CUSTOMPRINT = 33031;
inline constexpr UINT ID_FILE_RESTOREBACKUP = 33037;
// File > Save As PDF: the first number after the per-state ranges.
inline constexpr UINT ID_FILE_SAVEASPDF = 33214;

// ---- Per-state commands ----
// Made at run time, one per attached state module, from five bases of 43 ids each; the
// main frame builds, enables and dispatches them. A submenu without states holds
// ID_STATE_SELECT.
inline constexpr UINT kStateCommandCount = 43;
inline constexpr UINT ID_STATE_FILEPAPER_FIRST = 181;           // .. 223
inline constexpr UINT ID_REPORTS_STATEPAPERINSTR_FIRST = 33042; // .. 33084
inline constexpr UINT ID_STATE_FILEEFILE_FIRST = 33085;         // .. 33127
inline constexpr UINT ID_REPORTS_STATEEFINSTR_FIRST = 33128;    // .. 33170
inline constexpr UINT ID_ONLINE_STATEUPDATES_FIRST = 33171;     // .. 33213

// ---- Ids borrowed from the status bar's range ----
inline constexpr UINT ID_INDICATOR_FIELDSTATE = 59142; // status pane 1
inline constexpr UINT ID_VIEW_WINDOWVIEW = 59143;
