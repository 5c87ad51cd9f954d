#pragma once
// CPageContext: the page preprocessor. Every program page runs through it before the
// HTML parser sees it: one left-to-right pass copies the page and carries out the page
// directives on the way, tags that begin with "<!" and a program word, which open,
// switch and close conditional blocks ("<!IF ...>", "<!ELSE>", "<!ENDIF>", joined by
// "<!AND>" and "<!OR>") or are replaced by a value from the return, the settings or
// the e-filing services. Image tags are rebuilt on the way, and an image with a TEXT
// attribute becomes the interview view's page title.
//
// The owner sets the module manager, the page's form manager and form copy before a
// run; the context owns none of them. The IF stack lives as long as the context: a
// reused context is Reset by its owner between pages.

#include "platform/system/Constants.h"

#include <string>
#include <vector>

class CFormCopy;
class CFormField;
class CFormManager;
class CModuleManager;
class PageTextBuffer;

class CPageContext
{
public:
    CPageContext();
    ~CPageContext();
    CPageContext(const CPageContext&) = delete;
    CPageContext& operator=(const CPageContext&) = delete;

    // The three pointers null, the IF stack back to its one entry 1 (the logo-variant
    // flag keeps its value).
    void Reset();
    // out becomes the processed text (a NUL-terminated page).
    void Preprocess(std::string& out, const char* text);

    void SetModuleManager(CModuleManager* modules) { m_pModules = modules; }
    void SetFormManager(CFormManager* forms) { m_pForms = forms; }
    void SetFormCopy(CFormCopy* copy) { m_pCopy = copy; }
    // 1 keeps the tax-guide logo as the page names it (the side window's pages); 0
    // shows its white variant.
    void SetLogoVariant(int logoVariant) { m_nLogoVariant = logoVariant; }
    CModuleManager* GetModuleManager() const { return m_pModules; }
    CFormManager* GetFormManager() const { return m_pForms; }
    CFormCopy* GetFormCopy() const { return m_pCopy; }
    int GetLogoVariant() const { return m_nLogoVariant; }
    // One entry per open conditional block, 1 (output on) or 0; the bottom entry is 1.
    const std::vector<WORD>& GetIfStack() const { return m_ifStack; }
    // Whether a value of the return that the runs since the last Reset read (a field's
    // value or mark, a copy's status, an attached module, the state's name) reads
    // otherwise now: the page they made shows what is no longer so. The pointers the
    // owner set must still be valid.
    bool ShownValuesChanged();

    // A form copy named "FORM" or "FORM,POSITION": TRUE with the copy, or FALSE with
    // null. Without a position only the page's own copy of that form answers.
    BOOL ResolveFormRef(const char* reference, CFormCopy** copy);
    // A field named "FORM.FIELD", "FORM.FIELD(OCCURRENCE)", optionally ",POSITION":
    // TRUE with copy and field, or FALSE with both null. Without a position the page's
    // own copy of that form answers, else the form's first copy.
    BOOL ResolveFieldRef(const char* reference, CFormCopy** copy, CFormField** field);

    // The e-file centre's status page for the return the federal module holds, as the
    // status summary links to it: the centre's identifier of the return (when its status
    // reply gave one) and the refund filed.
    static std::string StatusPageAddress();

    enum class Directive;

private:
    struct Run;
    // A directive that read the return, and what it read.
    struct ShownValue
    {
        Directive directive;
        std::string tag;
        std::string value;
    };

    bool IsOn() const { return m_ifStack.back() != 0; }
    // A condition directive: one entry, 1 only while output is on and the test holds.
    void PushCondition(bool test);
    // The tag at p handled; null when it is no directive or rewritten tag.
    const char* HandleTag(Run& run, const char* p);
    const char* Apply(Directive directive, Run& run, const char* tag);
    // The step after every step of the pass that joins conditions by "<!AND" and "<!OR".
    const char* Combine(Run& run, const char* p);
    CFormManager* FormManagerOf(const std::string& reference) const;

    // Field and form directives.
    bool TestIf(const char* tag);
    bool TestHaveStates() const;
    std::string FormFieldValue(const char* tag);
    std::string StateName() const;
    // Texts, dates and the product.
    std::string ProductValue(Directive directive, const char* tag) const;
    std::string VersionValue(Run& run, const char* tag) const;
    static bool TestKastelwood();
    // E-file fees, the bank product and the e-file status.
    std::string FeeValue(Directive directive) const;
    bool TestFee(Directive directive) const;
    static std::string StatusSummary(bool extension);
    // The directives that read the return: what they read, noted and read again.
    std::string ReadShownValue(Directive directive, const char* tag);
    void NoteShown(Directive directive, const char* tag, const std::string& value);
    // Image tags and the page title.
    const char* ImageWithTitle(const char* tag, const std::string& title);
    void RebuildImage(PageTextBuffer& out, const char* tag) const;

    std::vector<WORD> m_ifStack;
    std::vector<ShownValue> m_shown;
    CModuleManager* m_pModules = nullptr;
    CFormManager* m_pForms = nullptr;
    CFormCopy* m_pCopy = nullptr;
    int m_nLogoVariant = 0;
    // The run makes plain text, not mark-up (a page title): values are written as they
    // are.
    bool m_plainText = false;
};
