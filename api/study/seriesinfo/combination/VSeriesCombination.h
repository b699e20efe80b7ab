// The series combined into a series: those it owns and those another series owns and it only
// lists, in the order added.
#pragma once

#include "api/host/CorbantExport.h"

#include <memory>
#include <vector>

class CVDataSeriesInfo;

class CORBANT_EXPORT CVSeriesCombination {
public:
    using Owned = std::vector<std::unique_ptr<CVDataSeriesInfo>>;

    CVSeriesCombination();
    CVSeriesCombination(const CVSeriesCombination&) = delete;
    CVSeriesCombination& operator=(const CVSeriesCombination&) = delete;
    ~CVSeriesCombination();

    // Ownership passes here.
    void AddSeries(CVDataSeriesInfo* series);
    // Listed here, never deleted here.
    void AddSeriesReference(CVDataSeriesInfo* series);
    int GetCombineSeriesCount() const { return static_cast<int>(m_combinedSeries.size()); }
    CVDataSeriesInfo* GetCombinedSeriesInfo(int index) const;
    // Empties the list; the owned series go to the caller.
    Owned TakeAll();

private:
    std::vector<CVDataSeriesInfo*> m_combinedSeries; // owned ones and references, in the order added
    Owned m_ownedCombined;
};
