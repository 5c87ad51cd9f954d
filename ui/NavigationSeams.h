#pragma once
// What the navigation needs of parts of the program built on top of the shell: the
// report view that a report entry of the history shows. Those parts install their
// answer at start-up; until they do, a report entry shows nothing.

#include <functional>
#include <string>

// Shows the report of that number in the main frame's upper pane; fromHistory 1 records
// no new history entry.
void SetShowReportHandler(std::function<void(int report, int fromHistory)> handler);
void ShowReport(int report, int fromHistory);

class CHTMLWnd;
struct FormLocator;

// Prints a form copy (dialogMode 1: with the print dialog). Without a handler nothing
// is printed.
void SetPrintFormCopyHandler(std::function<void(const FormLocator& copy, int dialogMode)> handler);
void PrintFormCopy(const FormLocator& copy, int dialogMode);
// Prints the page a page view shows (portrait, no title). Without a handler nothing is
// printed.
void SetPrintPageHandler(std::function<void(CHTMLWnd& page)> handler);
void PrintHTMLPage(CHTMLWnd& page);
// Prints the page a page view shows with the print job titled (the tax summary).
// Without a handler nothing is printed.
void SetPrintTitledPageHandler(std::function<void(CHTMLWnd& page, const std::string& title)> handler);
void PrintTitledPage(CHTMLWnd& page, const std::string& title);
