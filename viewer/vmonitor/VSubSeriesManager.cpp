#include "viewer/vmonitor/VSubSeriesManager.h"

#include "api/framework/StandInJournal.h"

CVSubSeriesManager::CVSubSeriesManager() : CDialog(kTemplateId, nullptr)
{
    NoteStandInCall("CVSubSeriesManager");
}

void CVSubSeriesManager::AddCandidates(const std::vector<SUBSERIES_CANDIDATE>& candidates)
{
    m_candidates.insert(m_candidates.end(), candidates.begin(), candidates.end());
}

void CVSubSeriesManager::SetSelectedIndices(const std::vector<int>& indices)
{
    m_selected.clear();
    for (const int index : indices)
        if (index >= 0 && index < static_cast<int>(m_candidates.size()))
            m_selected.push_back(index);
}
