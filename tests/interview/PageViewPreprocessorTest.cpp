// The preprocessor in the page view: each page a view loads runs through a context of
// the view's own, reset with every page, and the view's filters are the interview's.

#include "interview/preprocessor/PageViewPreprocessor.h"
#include "html/HTMLWnd.h"
#include "html/PageViewSeams.h"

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
}
