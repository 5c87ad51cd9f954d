#pragma once
// CRefundPanel: the page of the refund/owe panel at the right of the main toolbar: the
// federal refund or amount owed, and the state's (one attached state, the state of
// what the upper pane shows, or the total of all states). It remembers what it shows
// and gives a new page only when a value, the state shown or the number of attached
// modules changed, so that an idle program never lays the panel out again.

#include <cstdint>
#include <string>
#include <vector>

class CRefundPanel
{
public:
    // One attached module as the panel reads it.
    struct Module
    {
        std::string name; // "FEDERAL" or a state code
        bool federal = false;
        bool state = false;
        int64_t refundOwe = 0; // "RefundOwe" in cents: a refund above 0, an amount owed below
    };

    // The attached modules in list order (FEDERAL first), and the name of the module
    // that the upper pane's view belongs to ("" for none). The new page ("string:"
    // and its HTML) when something shown changed, else "".
    std::string Refresh(const std::vector<Module>& attached, const std::string& currentName);

    // The state shown: its code, or "total" for the sum of every attached state.
    const std::string& GetStateShown() const { return m_stateShown; }

private:
    void SetFederal(int64_t value);
    void SetState(const std::string& label, int64_t value);

    bool m_federalEverShown = false;
    int64_t m_federalShown = 0;
    int64_t m_stateValueShown = 0;
    std::string m_stateShown;
    int m_attachedShown = 1;
    std::string m_federalLabel;
    std::string m_stateLabel;
    std::string m_federalAmount;
    std::string m_stateAmount;
};
