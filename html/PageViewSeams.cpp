/*
 * Holds the hooks that other parts install and forwards the page view's calls to them. Each hook
 * sits in its own function-local static, which a setter replaces and the matching call reads
 * afresh each time. A hook that is empty is skipped in favour of a plain result, so the calls work
 * before anything is installed. Nothing here locks.
 */
#include "html/PageViewSeams.h"

#include "platform/window/Wnd.h"

#include <string_view>

namespace {
PagePreprocessorFactory& Factory()
{
    // Built at the first call, so a setter run during static initialization finds it ready,
    // whatever the order of the source files.
    static PagePreprocessorFactory factory;
    return factory;
}
PageCalendarHooks& Calendar()
{
    static PageCalendarHooks hooks;
    return hooks;
}
DetailsButtonHooks& Details()
{
    static DetailsButtonHooks hooks;
    return hooks;
}
PageTitlePreprocessor& TitlePreprocessor()
{
    static PageTitlePreprocessor preprocessor;
    return preprocessor;
}
FollowLinkHandler& Follow()
{
    static FollowLinkHandler handler;
    return handler;
}
} // namespace

void SetPagePreprocessorFactory(PagePreprocessorFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<CPagePreprocessor> MakePagePreprocessor(CHTMLWnd& view)
{
    if (Factory()) {
        // A factory may return null for a view; the base class, which passes text through
        // unchanged, then stands in.
        if (auto made = Factory()(view))
            return made;
    }
    return std::make_unique<CPagePreprocessor>();
}

void SetPageTitlePreprocessor(PageTitlePreprocessor preprocessor)
{
    TitlePreprocessor() = std::move(preprocessor);
}

std::string PageTitleText(const std::string& title)
{
    const std::string worked = TitlePreprocessor() ? TitlePreprocessor()(title) : title;
    std::string text;
    bool inTag = false;
    for (const char c : worked) {
        // A '>' outside a tag is kept as text, while a '<' that is never closed drops the rest of
        // the title.
        if (c == '<')
            inTag = true;
        else if (c == '>' && inTag)
            inTag = false;
        else if (!inTag)
            text += c;
    }
    // A non-breaking space entity reads as a space.
    constexpr std::string_view kNbsp = "&nbsp;";
    std::string spaced;
    spaced.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        // Runs on the text without tags, and matches lower case only. Near the end substr gives
        // fewer characters, which cannot match, so they are copied singly.
        if (std::string_view(text).substr(at, kNbsp.size()) == kNbsp) {
            spaced += ' ';
            at += kNbsp.size();
        } else {
            spaced += text[at++];
        }
    }
    return spaced;
}

void SetPageCalendarHooks(PageCalendarHooks hooks)
{
    Calendar() = std::move(hooks);
}

bool IsPageCalendarOpen()
{
    return Calendar().isOpen && Calendar().isOpen();
}

void ClosePageCalendar()
{
    if (Calendar().close)
        Calendar().close();
}

void ShowPageCalendar(CWnd* owner, CWnd* edit, bool forced)
{
    if (Calendar().showForField)
        Calendar().showForField(owner, edit, forced);
}

void TrackPageCalendar()
{
    if (Calendar().trackField)
        Calendar().trackField();
}

bool IsPageCalendarWindow(const CWnd* wnd)
{
    // A null window is answered here and never reaches the hook.
    return wnd && Calendar().isCalendarWindow && Calendar().isCalendarWindow(wnd);
}

CWnd* PageCalendarField()
{
    // The field is asked for only while the calendar reports itself open.
    return IsPageCalendarOpen() && Calendar().field ? Calendar().field() : nullptr;
}

bool PageCalendarTakesKey(const CWnd* edit, const MSG& msg)
{
    return Calendar().takeKey && Calendar().takeKey(edit, msg);
}

void SetDetailsButtonHooks(DetailsButtonHooks hooks)
{
    Details() = std::move(hooks);
}

const DetailsButtonHooks& GetDetailsButtonHooks()
{
    // The members may be empty, so a caller has to test each before calling it.
    return Details();
}

void SetFollowLinkHandler(FollowLinkHandler handler)
{
    Follow() = std::move(handler);
}

int FollowPageLink(const std::string& text, CHTMLWnd* view)
{
    return Follow() ? Follow()(text, view) : 0;
}

namespace {
CPageControlBinder*& DefaultBinder()
{
    // Not owned: whoever installs a binder must set null or another one before deleting it.
    static CPageControlBinder* binder = nullptr;
    return binder;
}
} // namespace

void SetDefaultControlBinder(CPageControlBinder* binder)
{
    DefaultBinder() = binder;
}

CPageControlBinder* GetDefaultControlBinder()
{
    return DefaultBinder();
}
