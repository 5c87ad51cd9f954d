/*
 * Expands the tags of a page's text in one pass from left to right. Preprocess copies plain text
 * and hands each "<" to HandleTag, which lets Apply write a value or change the condition stack;
 * after each step Combine joins conditions linked by AND or OR. Output is written only while IsOn
 * holds, yet tags are consumed either way so that nesting stays in step. Some conditions and
 * values read from the return are recorded, so that ShownValuesChanged can later tell whether the
 * page is out of date. The module manager, forms and copy must be set after Reset, which clears
 * them.
 */
#include "interview/preprocessor/PageContext.h"

#include "interview/preprocessor/PageContextDirectives.h"

#include "interview/AlertList.h"
#include "interview/preprocessor/PageDirectives.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstring>

namespace {

using Directive = CPageContext::Directive;

struct DirectiveName
{
    const char* name;
    size_t length;
    Directive directive;
};

// Takes the length at compile time, without the closing zero. The text must be a string literal,
// since sizeof of a pointer would give the pointer's size.
#define DIRECTIVE(text, id)                                                                                            \
    {                                                                                                                  \
        text, sizeof(text) - 1, Directive::id                                                                          \
    }

// In the order of testing: names match as prefixes, so every name that begins with a
// shorter one stands before it (the "<!IF..." names before "<!IF", the "<!STATE..."
// names before "<!STATE").
constexpr DirectiveName kDirectives[] = {
    DIRECTIVE("<!ALERTLIST", AlertList),
    DIRECTIVE("<!AND", And),
    DIRECTIVE("<!OR", Or),
    DIRECTIVE("<!IFHAVESTATES", IfHaveStates),
    DIRECTIVE("<!IFHASEFFILINGFEE", IfHasEFFilingFee),
    DIRECTIVE("<!IFMODULEHASFILINGFEE", IfModuleHasFilingFee),
    DIRECTIVE("<!IFMODULEHASSTATEFILINGFEE", IfModuleHasStateFilingFee),
    DIRECTIVE("<!IFISQUALIFIEDHSBCSTATERESUBMIT", IfIsQualifiedHSBCStateResubmit),
    DIRECTIVE("<!ISLYSSN", IsLYSSN),
    DIRECTIVE("<!IFKASTELWOOD", IfKastelwood),
    DIRECTIVE("<!IFDASOFFER", IfDasOffer),
    DIRECTIVE("<!IFDASADDED", IfDasAdded),
    DIRECTIVE("<!IF", If),
    DIRECTIVE("<!ELSE", Else),
    DIRECTIVE("<!ENDIF", EndIf),
    DIRECTIVE("<!FORMFIELD", FormField),
    DIRECTIVE("<!VERSION", Version),
    DIRECTIVE("<!HSBCPRICE", HSBCPrice),
    DIRECTIVE("<!HSBCSTATEPRICE", HSBCStatePrice),
    DIRECTIVE("<!HSBCSTOREDVALUEPRICE", HSBCStoredValuePrice),
    DIRECTIVE("<!FEDEFPRICE", FedEFPrice),
    DIRECTIVE("<!TOTALFEDEFPRICE", FedEFPrice),
    DIRECTIVE("<!FEDEFINVOICEPRICE", FedEFInvoicePrice),
    DIRECTIVE("<!TOTALFEDEFINVOICEPRICE", FedEFInvoicePrice),
    DIRECTIVE("<!STATEEFPRICE", StateEFPrice),
    DIRECTIVE("<!TOTALSTATEEFPRICE", StateEFPrice),
    DIRECTIVE("<!STATEEFINVOICEPRICE", StateEFInvoicePrice),
    DIRECTIVE("<!TOTALSTATEEFINVOICEPRICE", StateEFInvoicePrice),
    DIRECTIVE("<!FEDSTATEEFPRICE", FedStateEFPrice),
    DIRECTIVE("<!TOTALFEDSTATEEFPRICE", FedStateEFPrice),
    DIRECTIVE("<!FEDSTATEEFINVOICEPRICE", FedStateEFInvoicePrice),
    DIRECTIVE("<!TOTALFEDSTATEEFINVOICEPRICE", FedStateEFInvoicePrice),
    DIRECTIVE("<!FEDSTATEHSBCINVOICEPRICE", FedStateHSBCInvoicePrice),
    DIRECTIVE("<!TOTALFEDSTATEHSBCINVOICEPRICE", FedStateHSBCInvoicePrice),
    DIRECTIVE("<!STATEHSBCINVOICEPRICE", StateHSBCInvoicePrice),
    DIRECTIVE("<!TOTALSTATEHSBCINVOICEPRICE", StateHSBCInvoicePrice),
    DIRECTIVE("<!DASPRICE", DasPrice),
    DIRECTIVE("<!CONSUMEREFSTATUS", ConsumerEFStatus),
    DIRECTIVE("<!CONSUMEREFEXTSTATUS", ConsumerEFExtStatus),
    DIRECTIVE("<!YEAR", Year),
    DIRECTIVE("<!LASTYEAR", LastYear),
    DIRECTIVE("<!NEXTYEAR", NextYear),
    DIRECTIVE("<!NEXT2YEAR", Next2Year),
    DIRECTIVE("<!STATESUMMARYTEXT", StateSummaryText),
    DIRECTIVE("<!BILLINGMASKCARDNUMBER", BillingMaskCardNumber),
    DIRECTIVE("<!BILLINGDESCRIPTION", BillingDescription),
    DIRECTIVE("<!BILLINGPRICE", BillingPrice),
    DIRECTIVE("<!STATE", State),
    DIRECTIVE("<!PRODUCT", Product),
    DIRECTIVE("<!COMPANY", Company),
    DIRECTIVE("<!WEBSITE", WebSite),
    DIRECTIVE("<!SALESPHONE", SalesPhone),
    DIRECTIVE("<!HALVORNSTEADSALESPHONE", HalvornsteadSalesPhone),
    DIRECTIVE("<!SUPPORTPHONE", SupportPhone),
};

#undef DIRECTIVE

// Matched only as a beginning, so any picture whose name starts this way makes a round heading.
constexpr char kRoundHeading[] = "<H4><I><IMG SRC=IDB_HTMLROUND";
constexpr char kRoundHeadingEnd[] = "</I></H4>";

// The three fraction characters of Windows-1252 the parser would not show.
const char* FractionEntity(unsigned char c)
{
    switch (c) {
    case 188:
        return "&frac14;";
    case 189:
        return "&frac12;";
    case 190:
        return "&frac34;";
    default:
        return nullptr;
    }
}

// Must exclude exactly what Preprocess treats one by one: tags, the end of the text and the codes
// FractionEntity translates. A code added there has to be excluded here too, or a run of plain
// text would copy it untranslated.
bool IsPlain(unsigned char c)
{
    return c != '<' && c != 0 && (c < 188 || c > 190);
}

} // namespace

// A prefix test that stops at the end of the text. Nothing is asked about the character after the
// name, so "<!YEARS" also matches "<!YEAR".
bool TextBeginsNoCase(const char* p, const char* name, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (!p[i] || ToUpper1252(p[i]) != ToUpper1252(name[i]))
            return false;
    return true;
}

CPageContext::CPageContext()
{
    Reset();
}

CPageContext::~CPageContext() = default;

void CPageContext::Reset()
{
    m_pModules = nullptr;
    m_pForms = nullptr;
    m_pCopy = nullptr;
    // The bottom entry stands for the page outside every condition and is on; ELSE and ENDIF leave
    // it alone. Preprocess does not call Reset, so conditions left open and recorded values carry
    // over to the next text unless the caller resets first.
    m_ifStack.assign(1, 1);
    m_shown.clear();
}

// Used both when the page is built and when it is checked for changes, so the two readings are
// comparable. Conditions are reduced to "1" or "0": a field that changes without turning its
// condition leaves the page up to date.
std::string CPageContext::ReadShownValue(Directive directive, const char* tag)
{
    switch (directive) {
    case Directive::If:
        return TestIf(tag) ? "1" : "0";
    case Directive::IfHaveStates:
        return TestHaveStates() ? "1" : "0";
    case Directive::FormField:
        return FormFieldValue(tag);
    case Directive::State:
        return StateName();
    default:
        return {};
    }
}

// Keeps a copy of the tag's own text, because the page text it points into may be gone when the
// value is read again.
void CPageContext::NoteShown(Directive directive, const char* tag, const std::string& value)
{
    m_shown.push_back({directive, std::string(tag, SkipDirectiveTag(tag)), value});
}

bool CPageContext::ShownValuesChanged()
{
    // A few field reads by name: cheap enough to ask whenever the program is idle.
    return std::any_of(m_shown.begin(), m_shown.end(), [this](const ShownValue& shown) {
        // The recorded value is not updated here, so the answer stays true until the page is built
        // again or the value returns to what was shown.
        return ReadShownValue(shown.directive, shown.tag.c_str()) != shown.value;
    });
}

// Inside a hidden block the entry is 0 whatever the test says. It is pushed all the same, so that
// the matching ENDIF has an entry to remove.
void CPageContext::PushCondition(bool test)
{
    m_ifStack.push_back(IsOn() && test ? 1 : 0);
}

void CPageContext::Preprocess(std::string& out, const char* text)
{
    out.clear();
    if (!text)
        return;
    PageTextBuffer buffer;
    buffer.Attach(&out);
    buffer.Reserve(std::strlen(text));
    Run run(buffer);
    const char* p = text;
    while (*p) {
        if (*p != '<') {
            // Tested before the plain run, whose characters are copied without translation.
            const char* entity = FractionEntity(static_cast<unsigned char>(*p));
            if (entity) {
                if (IsOn())
                    buffer.Append(entity);
                ++p;
            } else if (run.andPending || run.orPending || run.combinePending) {
                // A connector is being joined: the step after it counts, so one
                // character is one step.
                if (IsOn())
                    buffer.AppendChar(*p);
                ++p;
            } else {
                // Plain text between tags, copied as one run: the joining step after
                // each of its characters would find nothing to do.
                const char* start = p;
                // The first character is known to be plain, since the tag and fraction tests have
                // already turned it down, so the run moves on by at least one character.
                while (IsPlain(static_cast<unsigned char>(*p)))
                    ++p;
                if (IsOn())
                    buffer.Append(std::string_view(start, size_t(p - start)));
            }
        } else if (const char* next = HandleTag(run, p)) {
            p = next;
        } else {
            // Not a tag handled here: the "<" alone is copied and the rest follows as plain text,
            // which is how ordinary HTML passes through unchanged.
            if (IsOn())
                buffer.AppendChar('<');
            ++p;
        }
        // Runs after every step, because a connector is resolved across the steps that follow it.
        p = Combine(run, p);
    }
    buffer.Release();
}

// Returns the position after what it consumed, or null when the text at p is to be copied as it
// stands.
const char* CPageContext::HandleTag(Run& run, const char* p)
{
    const char second = ToUpper1252(p[1]);
    if (second == '!') {
        for (const DirectiveName& entry : kDirectives)
            if (TextBeginsNoCase(p, entry.name, entry.length))
                return Apply(entry.directive, run, p);
        return nullptr;
    }
    if (second == 'I' && TextBeginsNoCase(p, "<IMG", 4)) {
        std::string title;
        // The TEXT attribute makes the image a title, which goes to the host and leaves nothing in
        // the page itself.
        if (ReadDirectiveAttribute(title, p, "TEXT"))
            return ImageWithTitle(p, title);
        if (IsOn())
            RebuildImage(run.out, p);
        return SkipDirectiveTag(p);
    }
    if (second == 'H' && TextBeginsNoCase(p, kRoundHeading, sizeof kRoundHeading - 1)) {
        // Set only in shown text, so a hidden heading does not cause the end of an ordinary one to
        // be removed.
        if (IsOn())
            run.heading = 1;
        return p + 7; // "<H4>" and "<I>"; the image tag follows
    }
    // Without an open round heading the same closing tags belong to ordinary mark-up and are
    // copied.
    if (second == '/' && run.heading && TextBeginsNoCase(p, kRoundHeadingEnd, sizeof kRoundHeadingEnd - 1)) {
        if (IsOn())
            run.heading = 0;
        return p + sizeof kRoundHeadingEnd - 1;
    }
    return nullptr;
}

// Returns the position after the tag whether or not anything was written. Conditions act on the
// stack even in hidden text, while values are read and written only when shown.
const char* CPageContext::Apply(Directive directive, Run& run, const char* tag)
{
    switch (directive) {
    case Directive::And:
    case Directive::Or: {
        (directive == Directive::And ? run.andPending : run.orPending) = 1;
        // The connector takes the text after it up to the next tag.
        const char* p = SkipDirectiveTag(tag);
        // Dropping this text puts the next condition directly after the connector, where Combine
        // can either skip it or let it run.
        while (*p && *p != '<')
            ++p;
        return p;
    }
    case Directive::Else:
        if (m_ifStack.size() > 1) {
            WORD& top = m_ifStack.back();
            // Turns the block on only if the surrounding one is on and the IF part was off: a
            // stack of 1, 0 becomes 1, 1, while 0, 0 stays as it is.
            top = m_ifStack[m_ifStack.size() - 2] == 1 && top == 0 ? 1 : 0;
        }
        return SkipDirectiveTag(tag);
    case Directive::EndIf:
        // A surplus ENDIF is ignored, so the bottom entry stays in place.
        if (m_ifStack.size() > 1)
            m_ifStack.pop_back();
        return SkipDirectiveTag(tag);
    case Directive::If:
    case Directive::IfHaveStates: {
        const std::string test = ReadShownValue(directive, tag);
        // Recorded even inside a hidden block, as the test is evaluated there too.
        NoteShown(directive, tag, test);
        PushCondition(test == "1");
        return SkipDirectiveTag(tag);
    }
    case Directive::IfKastelwood:
        PushCondition(TestKastelwood());
        return SkipDirectiveTag(tag);
    // These conditions are not recorded, so a change of fee alone does not make ShownValuesChanged
    // report the page.
    case Directive::IfHasEFFilingFee:
    case Directive::IfModuleHasFilingFee:
    case Directive::IfModuleHasStateFilingFee:
    case Directive::IfIsQualifiedHSBCStateResubmit:
        PushCondition(TestFee(directive));
        return SkipDirectiveTag(tag);
    // Their entry is 0 without any test, but an ELSE part still appears when the surrounding block
    // is on.
    case Directive::IsLYSSN:
    case Directive::IfDasOffer:
    case Directive::IfDasAdded:
        // Blocks that are never shown.
        m_ifStack.push_back(0);
        return SkipDirectiveTag(tag);
    case Directive::FormField:
    case Directive::State:
        // Hidden values are neither read nor recorded, so a change in them does not call for a new
        // page.
        if (IsOn()) {
            std::string value = ReadShownValue(directive, tag);
            NoteShown(directive, tag, value);
            AppendDirectiveValue(run.out, value, tag, !m_plainText);
        }
        return SkipDirectiveTag(tag);
    case Directive::Version:
        if (IsOn()) {
            std::string value = VersionValue(run, tag);
            AppendDirectiveValue(run.out, value, tag, !m_plainText);
        }
        return SkipDirectiveTag(tag);
    case Directive::Year:
    case Directive::LastYear:
    case Directive::NextYear:
    case Directive::Next2Year:
    case Directive::Product:
    case Directive::Company:
    case Directive::WebSite:
    case Directive::SalesPhone:
    case Directive::HalvornsteadSalesPhone:
    case Directive::SupportPhone:
        if (IsOn()) {
            std::string value = ProductValue(directive, tag);
            AppendDirectiveValue(run.out, value, tag, !m_plainText);
        }
        return SkipDirectiveTag(tag);
    case Directive::StateSummaryText:
    case Directive::ConsumerEFStatus:
    case Directive::ConsumerEFExtStatus:
        // Mark-up of their own: written as it is, ISHTML or not.
        if (IsOn())
            run.out.Append(directive == Directive::StateSummaryText
                               ? FeeValue(directive)
                               : StatusSummary(directive == Directive::ConsumerEFExtStatus));
        return SkipDirectiveTag(tag);
    case Directive::AlertList:
        // Mark-up of its own, as the status lists.
        if (IsOn() && m_pModules)
            run.out.Append(BuildAlertList(*m_pModules));
        return SkipDirectiveTag(tag);
    // The tag is removed and nothing is written in its place.
    case Directive::BillingMaskCardNumber:
    case Directive::BillingDescription:
    case Directive::BillingPrice:
        return SkipDirectiveTag(tag);
    // Also catches any directive added to the table without a case here.
    default:
        // The fee and price values.
        if (IsOn()) {
            std::string value = FeeValue(directive);
            AppendDirectiveValue(run.out, value, tag, !m_plainText);
        }
        return SkipDirectiveTag(tag);
    }
}

// Resolves a connector in two steps. In "<!IF A><!AND><!IF B>" with A true, the step that read AND
// sets combinePending; the next step pushes B, and this method then folds the two entries into
// one. A single ENDIF therefore closes the joined condition. If A already decides the result, the
// tag of B is skipped and nothing is pushed.
const char* CPageContext::Combine(Run& run, const char* p)
{
    const auto clear = [&] { run.andPending = run.orPending = run.combinePending = 0; };
    if (run.combinePending && m_ifStack.size() >= 2) {
        // The second condition's entry is removed and merged into the first: 1, 1, 0 becomes 1, 0.
        const WORD removed = m_ifStack.back();
        m_ifStack.pop_back();
        WORD& top = m_ifStack.back();
        top = top == 1 && removed == 1 ? 1 : 0;
        clear();
    } else if (run.orPending) {
        if (m_ifStack.back() == 1) {
            // The first condition decided: the second is not evaluated.
            p = SkipDirectiveTag(p);
            run.orPending = 0;
        } else {
            // The first condition of an OR failed. Its entry takes the value of the surrounding
            // block, because PushCondition would turn the second condition to 0 under an entry
            // that is off. The later merge then gives the second condition's own result: 1, 0
            // becomes 1, 1, then 1, 1, 1 with B true, and finally 1, 1.
            if (m_ifStack.size() >= 2)
                m_ifStack.back() = m_ifStack[m_ifStack.size() - 2];
            run.combinePending = 1;
        }
    } else if (run.andPending) {
        // A failed first condition decides an AND, so the second tag is skipped unevaluated and
        // the 0 stays on the stack.
        if (m_ifStack.back() == 0) {
            p = SkipDirectiveTag(p);
            run.andPending = 0;
        } else {
            run.combinePending = 1;
        }
    } else if (run.combinePending) {
        clear();
    }
    return p;
}
