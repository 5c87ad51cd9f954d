#include "interview/preprocessor/PageViewPreprocessor.h"

#include "html/PageViewSeams.h"
#include "interview/preprocessor/PageContext.h"
#include "interview/preprocessor/PageFilters.h"

#include <memory>

namespace {

class CPageViewPreprocessor : public CPagePreprocessor
{
public:
    void Reset() override { m_context.Reset(); }
    void Prime(CModuleManager* modules, CFormManager* forms, CFormCopy* copy) override
    {
        m_context.SetModuleManager(modules);
        m_context.SetFormManager(forms);
        m_context.SetFormCopy(copy);
    }
    std::string Preprocess(const std::string& text) override
    {
        std::string out;
        m_context.Preprocess(out, text.c_str());
        return out;
    }
    bool ShownValuesChanged() override { return m_context.ShownValuesChanged(); }
    void UnlinkRepeatedGlossaryTerms(std::string& text) override { ::UnlinkRepeatedGlossaryTerms(text); }
    void HighlightSearchHits(std::string& text, const std::string& phrase) override
    {
        std::string marked;
        ::HighlightSearchHits(marked, text.c_str(), phrase.c_str());
        text.swap(marked);
    }
    void SetLogoVariant(bool on) override { m_context.SetLogoVariant(on ? 1 : 0); }

private:
    CPageContext m_context;
};

} // namespace

void InstallPagePreprocessor()
{
    SetPagePreprocessorFactory([](CHTMLWnd&) { return std::make_unique<CPageViewPreprocessor>(); });
    // A title read without its page: a context of its own, with no return in view.
    SetPageTitlePreprocessor([](const std::string& title) {
        CPageContext context;
        std::string out;
        context.Preprocess(out, title.c_str());
        return out;
    });
}
