#include "core/CopyTree.h"

#include "core/ModuleManager.h"
#include "core/TaxModule.h"

#include <algorithm>
#include <set>

bool IsRequiredCopy(CFormCopy* copy)
{
    return copy && (copy->TestFlag(COPY_REQUIRED) || copy->TestFlag(COPY_NOMODULETITLE));
}

std::vector<CFormCopy*> CopySubtree(CFormCopy* root)
{
    std::vector<CFormCopy*> copies;
    if (!root)
        return copies;
    std::set<CFormCopy*> seen; // a module's damaged links never loop the walk
    std::vector<CFormCopy*> stack{root};
    while (!stack.empty()) {
        CFormCopy* copy = stack.back();
        stack.pop_back();
        if (!seen.insert(copy).second)
            continue;
        copies.push_back(copy);
        CFormManager* forms = copy->GetFormManager();
        const WORD children = forms ? forms->GetChildCount(copy) : 0;
        for (WORD i = children; i >= 1; --i)
            if (CFormCopy* child = forms->GetChild(copy, i))
                stack.push_back(child);
    }
    return copies;
}

CFormCopy* FindShownCopy(CFormCopy* root)
{
    for (CFormCopy* copy : CopySubtree(root))
        if (copy->TestFlag(COPY_SHOWN))
            return copy;
    return nullptr;
}

bool DeleteCopyTree(CTaxModule* module, CFormCopy* copy, CModuleManager& manager)
{
    if (!module || !copy || FindShownCopy(copy))
        return false;
    std::vector<std::pair<CTaxModule*, CTaxModule::CopyKeys>> before;
    for (int index = 1; index <= manager.GetModuleCount(); ++index)
        if (CTaxModule* each = manager.GetModule(index); each && each != module && each->IsLoaded())
            before.emplace_back(each, each->GetCopyKeys());
    module->DeleteFormCopy(copy); // its own copies' details go with it
    for (auto& [each, keys] : before)
        each->DeleteDetailsOfVanishedCopies(keys);
    return true;
}

namespace {

std::vector<CCopyHolder*>& Holders()
{
    static std::vector<CCopyHolder*> holders;
    return holders;
}

} // namespace

void AddCopyHolder(CCopyHolder* holder)
{
    if (holder && std::find(Holders().begin(), Holders().end(), holder) == Holders().end())
        Holders().push_back(holder);
}

void RemoveCopyHolder(CCopyHolder* holder)
{
    std::erase(Holders(), holder);
}

void TellCopyHolders(const std::vector<CFormCopy*>& going)
{
    if (going.empty())
        return;
    // A holder that goes while it hears (its window closing) is not told again.
    const std::vector<CCopyHolder*> holders = Holders();
    for (CCopyHolder* holder : holders)
        if (std::find(Holders().begin(), Holders().end(), holder) != Holders().end())
            for (CFormCopy* copy : going)
                holder->OnCopyGoing(copy);
}
