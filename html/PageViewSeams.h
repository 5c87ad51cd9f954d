#pragma once
// What the page view needs of parts of the program built on top of the page engine: the
// page preprocessor (the interview), the owner that draws decorations behind a page (the
// interview view), the drop-down calendar and the line-item-details button (the forms),
// and the link dispatcher. Each part installs its answer at start-up; until it does, the
// page view does the plain thing said beside each seam.

#include "core/TaxModuleInterface.h"
#include "platform/window/Messages.h"

#include <functional>
#include <memory>
#include <string>

class CDC;
class CHTMLWnd;
class CPageControlBinder;
class CModuleManager;
class CWnd;

// One run of the page preprocessor for one page view: the view resets it with each
// page, primes it with the page's form context and hands it the page text. Without a
// factory the text passes unchanged.
class CPagePreprocessor
{
public:
    virtual ~CPagePreprocessor() = default;
    virtual void Reset() {}
    virtual void Prime(CModuleManager* /*modules*/, CFormManager* /*forms*/, CFormCopy* /*copy*/) {}
    virtual std::string Preprocess(const std::string& text) { return text; }
    // Whether a value of the return the last page read while it was prepared reads
    // otherwise now (the page then shows what is no longer so).
    virtual bool ShownValuesChanged() { return false; }
    // Leaves only the first link of each glossary term on the page.
    virtual void UnlinkRepeatedGlossaryTerms(std::string& /*text*/) {}
    // Marks the words of the search phrase in the page text.
    virtual void HighlightSearchHits(std::string& /*text*/, const std::string& /*phrase*/) {}
    // The side window's pages show the other variant of the logo.
    virtual void SetLogoVariant(bool /*on*/) {}
};
using PagePreprocessorFactory = std::function<std::unique_ptr<CPagePreprocessor>(CHTMLWnd& view)>;
void SetPagePreprocessorFactory(PagePreprocessorFactory factory);
std::unique_ptr<CPagePreprocessor> MakePagePreprocessor(CHTMLWnd& view);

// A page's title as a page view shows it, for the lists that name pages they do not load
// (the help search): the text between <TITLE> and </TITLE> with the preprocessor's
// directives worked out (no return in view: "What's New for <!NEXTYEAR>" is "What's New
// for 2008"), then the tags left out and "&nbsp;" a blank. Without a title preprocessor
// the directives go with the other tags.
using PageTitlePreprocessor = std::function<std::string(const std::string& title)>;
void SetPageTitlePreprocessor(PageTitlePreprocessor preprocessor);
std::string PageTitleText(const std::string& title);

// The parent of a page view that is the interview view derives from this too: the page
// then paints the view's decorations into its background, keeps the line-item-details
// button beside its focused field and says so before it scrolls.
class CPageViewOwner
{
public:
    virtual ~CPageViewOwner() = default;
    virtual bool IsInterviewView() const { return false; }
    virtual void PaintBackgroundFor(CDC* /*dc*/, CHTMLWnd* /*page*/) {}
    virtual void InvalidateDecorations() {}
};

// The drop-down calendar of date fields. Without hooks it is never open.
struct PageCalendarHooks
{
    std::function<bool()> isOpen;
    std::function<void()> close;
    // Offers the calendar under a date edit (forced: even when the setting is off).
    std::function<void(CWnd* owner, CWnd* edit, bool forced)> showForField;
    // The date edit moved: the calendar follows it.
    std::function<void()> trackField;
    // The window is the calendar (or inside it).
    std::function<bool(const CWnd* wnd)> isCalendarWindow;
    // The date edit the open calendar is under.
    std::function<CWnd*()> field;
    // A key going down in a date edit: true when the open calendar took it (the
    // calendar never has the focus; its field hands it the keys that move its days).
    std::function<bool(const CWnd* edit, const MSG& msg)> takeKey;
};
void SetPageCalendarHooks(PageCalendarHooks hooks);
bool IsPageCalendarOpen();
void ClosePageCalendar();
void ShowPageCalendar(CWnd* owner, CWnd* edit, bool forced);
void TrackPageCalendar();
bool IsPageCalendarWindow(const CWnd* wnd);
// The edit the open calendar drops down from (null when it is closed).
CWnd* PageCalendarField();
bool PageCalendarTakesKey(const CWnd* edit, const MSG& msg);

// The line-item-details button beside the focused field of an interview page: made as a
// hidden child of the page view's parent (id 1003), and given the field it stands for.
// Without hooks an interview page has no button.
struct DetailsButtonHooks
{
    std::function<std::unique_ptr<CWnd>(CWnd* parent, UINT id)> create;
    std::function<void(CWnd* button, const FormLocator& field, CWnd* edit)> updateForField;
};
void SetDetailsButtonHooks(DetailsButtonHooks hooks);
const DetailsButtonHooks& GetDetailsButtonHooks();

// The application's link dispatcher: follows a link's text, loading pages it keeps in
// view (null: hand every link to the application). Returns the kind of link it was.
// Without a handler nothing is followed and the result is 0.
using FollowLinkHandler = std::function<int(const std::string& text, CHTMLWnd* view)>;
void SetFollowLinkHandler(FollowLinkHandler handler);
int FollowPageLink(const std::string& text, CHTMLWnd* view);

// Where every page view's tax-bound controls are made (the interview installs its
// binder); a page view whose document has no binder of its own takes this one at each
// load. Without one every input is a plain page control.
void SetDefaultControlBinder(CPageControlBinder* binder);
CPageControlBinder* GetDefaultControlBinder();
