#include "html/PageHost.h"

#include <algorithm>

int FirstFreeChildId(std::vector<int> used, const std::vector<PageLinkWindow>& links)
{
    for (const PageLinkWindow& link : links)
        used.push_back(link.id);
    std::sort(used.begin(), used.end());
    int id = 100;
    for (int taken : used) {
        if (taken == id)
            ++id;
    }
    return id;
}
