// The attributes the demographic overlay editor knows by name: the page's labels in their
// listed order and the dictionary's built-in rows (those plus the presentation-state content
// attributes) in ascending tag order.
#pragma once

#include "api/host/CorbantExport.h"

#include <cstdint>
#include <vector>

namespace demographictags {

struct TagName {
    std::uint32_t tag;
    const wchar_t* name;
};

CORBANT_EXPORT const std::vector<TagName>& PageTags();
CORBANT_EXPORT const std::vector<TagName>& DictionaryTags();

} // namespace demographictags
