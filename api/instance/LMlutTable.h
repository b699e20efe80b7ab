// One modality table: the output value of every stored value from -2^b to 2^b - 1 for a
// transform built for b bits allocated. Shared by the manager and the normalisations that
// use it, so that a rebuild never frees a table under a reader.
#pragma once

#include "api/instance/LMlutKey.h"

#include <cstdint>
#include <vector>

struct CLMlutTable {
    CLMlutKey key;
    int offset = 0;  // 2^b: the entry of stored value v is entries[v + offset]
    std::vector<std::int32_t> entries;

    // Values outside the table take its first or last entry.
    std::int32_t At(std::int64_t value) const
    {
        std::int64_t index = value + offset;
        if (index < 0)
            index = 0;
        else if (index >= static_cast<std::int64_t>(entries.size()))
            index = static_cast<std::int64_t>(entries.size()) - 1;
        return entries[static_cast<std::size_t>(index)];
    }
};
