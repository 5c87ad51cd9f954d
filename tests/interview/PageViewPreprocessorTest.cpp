// The preprocessor in the page view: each page a view loads runs through a context of
// the view's own, reset with every page, and the view's filters are the interview's; the
// page titles the help search lists are worked out by it too.

#include "interview/preprocessor/PageViewPreprocessor.h"
#include "html/HTMLWnd.h"
#include "html/HelpSearch.h"
#include "html/PageViewSeams.h"

#include <algorithm>
#include <gtest/gtest.h>

TEST(PageViewPreprocessor, EveryPageOfAViewIsPreprocessedFromAFreshStart)
{
    InstallPagePreprocessor();
    {
        CWnd owner;
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
        CHTMLWnd view;
        ASSERT_TRUE(view.Create(CRect(0, 0, 300, 200), &owner, 1000));
        ASSERT_TRUE(view.LoadHTML("<title>Your <!YEAR> return<!IF FIELD=X> hidden<!ENDIF></title>"));
        EXPECT_EQ(view.m_strTitle, "Your 2007 return");
        // A page that leaves a block open does not hide the next one.
        ASSERT_TRUE(view.LoadHTML("<!IF FIELD=X><title>never</title>"));
        EXPECT_EQ(view.m_strTitle, "");
        ASSERT_TRUE(view.LoadHTML("<title>shown</title>"));
        EXPECT_EQ(view.m_strTitle, "shown");

        CPagePreprocessor& context = view.GetContext();
        const std::string link = "<A HREF=\"topic:Expert Help/Glossary Term Tax\">";
        std::string page = link + "Tax</A> " + link + "tax</A>";
        context.UnlinkRepeatedGlossaryTerms(page);
        EXPECT_EQ(page, link + "Tax</A> tax");
        page = "<p>Tax";
        context.HighlightSearchHits(page, "tax");
        EXPECT_EQ(page, "<p><i><b><font color = \"#FF0000\">Tax</font></i></b>");
        context.SetLogoVariant(true);
        EXPECT_EQ(context.Preprocess("<img src=idb_quentley>"), "<img src=\"IDB_QUENTLEY\">");
        owner.DestroyWindow();
    }
    SetPagePreprocessorFactory(nullptr);
    SetPageTitlePreprocessor(nullptr);
}

// The help search lists a page found in its text by the page's title, which it reads
// without loading the page: the title's directives are worked out as the page view
// works them out, not cut off at their '<'.
TEST(PageViewPreprocessor, TheHelpSearchListsPageTitlesWithTheirDirectivesWorkedOut)
{
    EXPECT_EQ(PageTitleText("What's&nbsp;New for <!NEXTYEAR>"), "What's New for ");
    InstallPagePreprocessor();
    EXPECT_EQ(PageTitleText("What's&nbsp;New for <!NEXTYEAR>"), "What's New for 2008");
    EXPECT_EQ(PageTitleText("<B>Your <!YEAR> return</B><!IF FIELD=X> hidden<!ENDIF>"), "Your 2007 return");

    // The program's own instructions, as the Help Center's search reads them.
    CHelpSearch search;
    ASSERT_TRUE(search.ReadMainTables());
    ASSERT_TRUE(search.SearchContent("FEDERAL INSTRUCTIONS", "WHAT'S NEW"));
    EXPECT_NE(std::find(search.results.begin(), search.results.end(),
                        "Federal Instructions - What's New for 2008|TRENDORA.HTM"),
              search.results.end())
        << testing::PrintToString(search.results);
    SetPagePreprocessorFactory(nullptr);
    SetPageTitlePreprocessor(nullptr);
}
