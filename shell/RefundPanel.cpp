/*
 * Builds the small HTML page of refunds and amounts owed, and decides whether a new one is needed.
 * Refresh compares the attached modules with what it remembers, rebuilds only the text parts whose
 * values changed and joins them with the parts kept from earlier calls.
 */
#include "shell/RefundPanel.h"

#include "core/Helpers.h"

namespace {

constexpr char kPageStart[] =
    "string:<HTML><STYLE type=\"text/css\"></STYLE><Body topmargin=\"0\" leftmargin=\"0\" marginwidth=\"0\" "
    "marginheight=\"0\"><table width=\"100%\" cellpadding=\"0\" border=\"0\" align=\"center\">";
constexpr char kOwedColor[] = "#C11B17";
constexpr char kRefundColor[] = "#000000";

std::string Color(int64_t value)
{
    // Zero counts as a refund here and in the labels.
    return value < 0 ? kOwedColor : kRefundColor;
}

// Whole dollars of the absolute value, rounded as the form rounds them.
std::string Amount(int64_t value)
{
    return "$" + FormatMoney(1, value < 0 ? -value : value);
}

std::string Link(const char* target, int64_t value)
{
    // Leaves the a, font and b tags open; the caller adds its text and closes them in reverse
    // order.
    return std::string("<a href=\"") + target + "\" NOUL><font color=\"" + Color(value) + "\"><b>";
}

} // namespace

void CRefundPanel::SetFederal(int64_t value)
{
    const char* what = value < 0 ? "Federal Owed:" : "Federal Refund:";
    m_federalLabel = "<tr><td valign=\"top\">" + Link("federal", value) + what + "</b></font></a> ";
    m_federalAmount =
        "<td valign=\"top\" align=\"right\">" + Link("federal", value) + Amount(value) + "</b></font></a> ";
}

void CRefundPanel::SetState(const std::string& label, int64_t value)
{
    const std::string what = label + (value < 0 ? " Owed:" : " Refund:");
    // Continues the cell that the federal label left open, on a second line, and closes it; the
    // state amount does the same in the second cell.
    m_stateLabel = "<br>" + Link("state", value) + what + "</b></font></a> </td>";
    m_stateAmount = "<br>" + Link("state", value) + Amount(value) + "</b></font></a> </td></tr>";
}

std::string CRefundPanel::Refresh(const std::vector<Module>& attached, const std::string& currentName)
{
    const int attachedCount = static_cast<int>(attached.size());
    bool changed = false;
    bool anyState = false;
    bool oneStateShown = false;
    int64_t total = 0;
    // Starts at 1 to count the federal module, which attachedCount includes.
    int summed = 1;
    for (const Module& module : attached) {
        if (module.federal) {
            // A change in the attached states rebuilds the whole panel.
            if (!m_federalEverShown || module.refundOwe != m_federalShown || attachedCount != m_attachedShown) {
                changed = true;
                // Without this flag a first federal amount of 0 with one module attached would
                // equal the initial values and give no page.
                m_federalEverShown = true;
                m_federalShown = module.refundOwe;
                m_attachedShown = attachedCount;
                SetFederal(module.refundOwe);
            }
        } else if (module.state && (attachedCount < 3 || module.name == currentName)) {
            // With fewer than three modules the single state is shown; from three up, only the
            // state named by currentName gets here.
            anyState = true;
            oneStateShown = true;
            if (module.refundOwe != m_stateValueShown || module.name != m_stateShown) {
                changed = true;
                m_stateShown = module.name;
                m_stateValueShown = module.refundOwe;
                // Only the label says "D.C."; m_stateShown keeps the code, or the name comparison
                // would find a change on every call.
                SetState(module.name == "DC" ? "D.C." : module.name, module.refundOwe);
            }
        } else if (module.state && !oneStateShown) {
            anyState = true;
            total += module.refundOwe;
            ++summed;
            // The total counts only once every state is added: with FEDERAL and states at 12000
            // and -5000, summed reaches 3 and total is 7000, a refund. If one state is shown by
            // itself, summed never gets that far.
            if (summed == attachedCount && (total != m_stateValueShown || m_stateShown != "total")) {
                changed = true;
                m_stateValueShown = total;
                m_stateShown = "total";
                SetState("Total State", total);
            }
        }
    }
    if (!changed)
        return {};
    // Both labels come before both amounts because they share one table row: labels in the left
    // cell, amounts in the right.
    if (anyState)
        return kPageStart + m_federalLabel + m_stateLabel + m_federalAmount + m_stateAmount + " </table></body></html>";
    return kPageStart + m_federalLabel + m_federalAmount + "</table></body></html>";
}
