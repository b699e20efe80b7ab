// A list of history records, held for a caller; the records are not owned.
#pragma once

#include "ecg/DraskenExport.h"

#include <vector>

struct __VYX_XML_HISOTRY;

class DRASKEN_EXPORT VyxREHistory {
public:
    VyxREHistory() = default;
    VyxREHistory(const VyxREHistory&) = default;
    VyxREHistory& operator=(const VyxREHistory&) = default;
    virtual ~VyxREHistory();

    // The list belongs to its caller's records: nothing here to free.
    void RemoveAll() {}

    std::vector<__VYX_XML_HISOTRY*> m_arrHistory;
};
