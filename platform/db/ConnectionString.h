// Connection strings as key=value pairs separated by ";". A value in double or single quotes
// is kept whole (";" and "=" included, a doubled quote stands for one), so a path or a
// password never splits the string.
#pragma once

#include "db/DbExport.h"

#include <string>
#include <utility>
#include <vector>

namespace db {

class PLATFORM_DB_EXPORT ConnectionString {
public:
    ConnectionString() = default;
    // False for an unterminated quote; the pairs read so far are kept.
    bool Parse(const std::wstring& text);
    void Set(const std::wstring& key, const std::wstring& value);
    void Remove(const std::wstring& key);
    // The value of the key (compared without case), or empty.
    std::wstring Get(const std::wstring& key) const;
    bool Has(const std::wstring& key) const;
    std::wstring ToString() const;
    const std::vector<std::pair<std::wstring, std::wstring>>& Pairs() const { return m_pairs; }

private:
    std::vector<std::pair<std::wstring, std::wstring>> m_pairs;
};

} // namespace db
