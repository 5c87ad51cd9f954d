/*
 * Keeps one replaceable callback for each of four actions, showing a report and three kinds of
 * printing. A setter stores the callback, and the matching function calls it or does nothing when
 * none is stored.
 */
#include "ui/NavigationSeams.h"

namespace {

// The slot is chosen by the function type alone, so two actions with the same signature would
// share one handler. Being a local static, it is built on first use, whatever the start-up order.
template <class F> F& Handler()
{
    static F handler;
    return handler;
}

using ReportHandler = std::function<void(int, int)>;
using FormCopyHandler = std::function<void(const FormLocator&, int)>;
using PageHandler = std::function<void(CHTMLWnd&)>;
using TitledPageHandler = std::function<void(CHTMLWnd&, const std::string&)>;

} // namespace

void SetShowReportHandler(std::function<void(int report, int fromHistory)> handler)
{
    // Replaces any earlier handler; an empty function removes it.
    Handler<ReportHandler>() = std::move(handler);
}

void ShowReport(int report, int fromHistory)
{
    if (const auto& handler = Handler<ReportHandler>())
        handler(report, fromHistory);
}

void SetPrintFormCopyHandler(std::function<void(const FormLocator& copy, int dialogMode)> handler)
{
    Handler<FormCopyHandler>() = std::move(handler);
}

void PrintFormCopy(const FormLocator& copy, int dialogMode)
{
    if (const auto& handler = Handler<FormCopyHandler>())
        handler(copy, dialogMode);
}

void SetPrintPageHandler(std::function<void(CHTMLWnd& page)> handler)
{
    Handler<PageHandler>() = std::move(handler);
}

void PrintHTMLPage(CHTMLWnd& page)
{
    if (const auto& handler = Handler<PageHandler>())
        handler(page);
}

void SetPrintTitledPageHandler(std::function<void(CHTMLWnd& page, const std::string& title)> handler)
{
    Handler<TitledPageHandler>() = std::move(handler);
}

void PrintTitledPage(CHTMLWnd& page, const std::string& title)
{
    if (const auto& handler = Handler<TitledPageHandler>())
        handler(page, title);
}
