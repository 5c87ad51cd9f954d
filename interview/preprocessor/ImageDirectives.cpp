// The image tags of a page: an image with a TEXT attribute is the page's title (the
// interview view paints it above the page), every other image tag is rebuilt from its
// picture, alignment and size, with the tax-guide logo in its white variant on pages
// that sit on the coloured background.

#include "core/Helpers.h"
#include "interview/InterviewHost.h"
#include "interview/preprocessor/PageContext.h"
#include "interview/preprocessor/PageContextDirectives.h"
#include "interview/preprocessor/PageDirectives.h"
#include "platform/system/Text.h"

const char* CPageContext::ImageWithTitle(const char* tag, const std::string& title)
{
    if (IsOn() && !title.empty()) {
        // Directives inside the title are carried out by a run of its own.
        CPageContext titleContext;
        titleContext.SetModuleManager(m_pModules);
        titleContext.SetFormManager(m_pForms);
        titleContext.SetFormCopy(m_pCopy);
        // The view draws the title as it is: its values are text, not mark-up.
        titleContext.m_plainText = true;
        std::string text;
        titleContext.Preprocess(text, title.c_str());
        // What the title read is what the page shows too.
        m_shown.insert(m_shown.end(), titleContext.m_shown.begin(), titleContext.m_shown.end());
        ReplaceAll(text, "Red Alert -", "Error or Omission:");
        ReplaceAll(text, "Yellow Alert -", "Warning:");
        ReplaceAll(text, "Green Alert -", "Explanation:");
        ReplaceAll(text, "TaxSaving Alert -", "Tax Saving Idea:");
        InterviewHost().SetPageTitle(text);
    }
    return SkipDirectiveTag(tag);
}

void CPageContext::RebuildImage(PageTextBuffer& out, const char* tag) const
{
    std::string source;
    ReadDirectiveAttribute(source, tag, "SRC");
    source = MakeUpper(source);
    if (m_nLogoVariant == 0 && (source == "IDB_QUENTLEY.BMP" || source == "IDB_QUENTLEY"))
        source = "IDB_QUENTLEY_WHITE";
    out.Append("<img src=\"");
    out.Append(source);
    out.AppendChar('"');
    for (const auto& [attribute, written] :
         {std::pair{"ALIGN", " align=\""}, std::pair{"WIDTH", " width=\""}, std::pair{"HEIGHT", " height=\""}}) {
        std::string value;
        if (ReadDirectiveAttribute(value, tag, attribute) && !value.empty()) {
            out.Append(written);
            out.Append(value);
            out.AppendChar('"');
        }
    }
    out.AppendChar('>');
}
