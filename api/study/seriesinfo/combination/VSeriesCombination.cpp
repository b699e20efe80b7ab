/*
 * Keeps the series merged into another one in a single ordered list, while a second list holds
 * ownership of those handed over for good; lookups read the first, and TakeAll empties both
 * together.
 */
#include "api/study/seriesinfo/combination/VSeriesCombination.h"

#include "api/study/VDataSeriesInfo.h"

CVSeriesCombination::CVSeriesCombination() = default;

CVSeriesCombination::~CVSeriesCombination() = default;

void CVSeriesCombination::AddSeries(CVDataSeriesInfo* series)
{
    if (series == nullptr)
        return;
    m_combinedSeries.push_back(series);
    m_ownedCombined.emplace_back(series);
}

void CVSeriesCombination::AddSeriesReference(CVDataSeriesInfo* series)
{
    if (series == nullptr)
        return;
    m_combinedSeries.push_back(series);
}

CVDataSeriesInfo* CVSeriesCombination::GetCombinedSeriesInfo(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_combinedSeries.size()))
        return nullptr;
    return m_combinedSeries[static_cast<size_t>(index)];
}

CVSeriesCombination::Owned CVSeriesCombination::TakeAll()
{
    Owned owned;
    // Swapped out rather than destroyed here, so the caller decides when the owned series die.
    owned.swap(m_ownedCombined);
    m_combinedSeries.clear();
    return owned;
}
