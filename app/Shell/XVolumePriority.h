// The order in which the image loader prefers volumes: rank tables of volume codes, each under
// a selector text, read from "selector:code:code|selector:code...".
#pragma once

#include "base/CString.h"

#include <map>

class CXVolumePriority {
public:
    // Replaces every table. The first entry of a selector wins; a code listed twice takes its
    // later rank; a selector without codes keeps no table.
    void Load(const CString& text);
    // The code's rank (0 first) in the selector's table; the largest int when either is missing.
    int GetRank(const CString& selector, const CString& code) const;
    int GetTableCount() const { return static_cast<int>(m_tables.size()); }

private:
    std::map<CString, std::map<CString, int>> m_tables;
};
