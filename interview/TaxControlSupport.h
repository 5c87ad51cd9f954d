#pragma once
// What the tax-bound page controls share: the page view a control lives in and the view
// around it (the page view's parent), the focus record a control makes when it takes the
// focus, and the message that tells the view a field changed.

#include "platform/system/Constants.h"

class CFormControl;
class CFormCopy;
class CFormField;
class CHTMLWnd;
class CWnd;

CHTMLWnd* PageViewOf(const CWnd* control);
// The page view's parent, or null.
CWnd* ViewOf(const CWnd* control);
// The view is the interview view.
bool IsInterviewView(const CWnd* view);
// A control bound to field of copy took the focus: the document records the field and
// its control (the commit stores through the record); when the page shows that copy,
// the view hears UWM_GOTOFIELD. Returns whether the field is of the page's copy.
bool RecordFocus(const CWnd* window, CFormCopy* copy, CFormField* field, CFormControl* control);
// A control bound to a field lost the focus to newWnd: when that is another window of the
// main window (a link, a button, the search box, another box), the view hears
// UWM_PAGEFIELDLEFT, so that the form below shows no editor where the keyboard is not.
void RecordFocusLeft(const CWnd* window, const CWnd* newWnd);
// UWM_FIELDCHANGED to the view: the field of copy changed; text the control's text (or
// null), choice a list's new selection.
void NotifyFieldChanged(const CWnd* window, CFormCopy* copy, CFormField* field, const char* text, int choice);
// UWM_FIELDCHANGED with kFieldStored to the view: the control stored field, as the page
// says of an entry it stored, so the form beside the page shows what the return now
// calculates.
void NotifyFieldStored(const CWnd* window, CFormCopy* copy, CFormField* field);
// The focus colour of page edits and lists (254, 251, 213).
inline constexpr COLORREF kFocusColor = 0xD5FBFE;
