#include "viewer/protocol/VHPManager.h"

#include <iterator>

int CVHPManager::Walk(const std::map<int, CString>& entries, int position, int* id, CString* text)
{
    if (position < 0 || position >= static_cast<int>(entries.size())) {
        if (text != nullptr)
            text->Empty();
        return 0;
    }
    const auto entry = std::next(entries.begin(), position);
    if (id != nullptr)
        *id = entry->first;
    if (text != nullptr)
        *text = entry->second;
    return position + 1 < static_cast<int>(entries.size()) ? 1 : 0;
}
