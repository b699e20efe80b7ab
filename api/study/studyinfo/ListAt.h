// The entry of a list at an index, null outside it: the indexed getters of a study's lists.
#pragma once

#include <memory>
#include <vector>

namespace studyinfo {

template <typename T>
T* At(const std::vector<T*>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}

template <typename T>
T* At(const std::vector<std::unique_ptr<T>>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}

} // namespace studyinfo
