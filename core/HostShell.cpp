#include "core/HostShell.h"

namespace {

CHostShell g_default;
CHostShell* g_shell = nullptr;

} // namespace

bool CHostShell::CheckPriorYearPassword(const std::string&, const std::string&)
{
    // Without the shell nobody can be asked: a protected return stays closed.
    return false;
}

void CHostShell::Log(uint32_t, const std::string&) {}

CHostShell& HostShell()
{
    return g_shell ? *g_shell : g_default;
}

CHostShell* SetHostShell(CHostShell* shell)
{
    CHostShell* previous = g_shell;
    g_shell = shell;
    return previous;
}
