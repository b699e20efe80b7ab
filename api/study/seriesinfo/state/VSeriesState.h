// What a series is and how it is shown, apart from its texts: its status bits, whether it is
// open, a key-object or a multi-frame series, its sort order and fold mode, what changed since
// it was read, its dental template's slots and its image filter.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

class CORBANT_EXPORT CVSeriesState {
public:
    int GetStatus() const { return m_nStatus; }
    void SetStatus(int status) { m_nStatus = status; }
    // -1 when a bit is both cleared and set, else 2.
    int ModifyStatus(int clearBits, int setBits);
    int IsOpenedSeries() const { return m_nOpened; }
    void SetOpened(int opened) { m_nOpened = opened; }
    int IsKOSeries() const { return m_nKeyObject; }
    void SetKeyObject(int flag) { m_nKeyObject = flag; }
    int IsMultiFrameSeries() const { return m_nMultiFrame; }
    void SetMultiFrameFlag(int flag) { m_nMultiFrame = flag; }
    int GetSeriesSortOrder() const { return m_nSortOrder; }
    void SetSereisSortOrder(int order) { m_nSortOrder = order; }
    int GetSereisFoldMode() const { return m_nFoldMode; }
    void SetSeriesFoldMode(int mode) { m_nFoldMode = mode; }
    int IsPSUpdated() const { return m_nPSUpdated; }
    void SetPSUpdatedFlag(int updated) { m_nPSUpdated = updated; }
    int IsOrdinalUpdated() const { return m_nOrdinalUpdated; }
    void SetOrdinalUpdated(int updated) { m_nOrdinalUpdated = updated; }

    void SetFMXType(int type) { m_nFMXType = type; }
    int IsFMXType() const { return m_nFMXType; }
    void Set3BiteWing(int flag) { m_n3BiteWing = flag; }
    int Get3BiteWing() const { return m_n3BiteWing; }
    // The four bite-wing slide slots (1 to 4) of a dental template and how many are filled.
    // 1 when the slot was newly marked.
    int MarkBiteWingSlot(int slot);
    int IsBiteWingSlotMarked(int slot) const { return slot >= 1 && slot <= 4 ? m_biteWingSlots[slot - 1] : 0; }
    int GetBiteWingSlotCount() const { return m_nBiteWingSlotCount; }

    int IsFilterUpdated() const { return m_nFilterUpdated; }
    void SetFilterUpdatedFlag(int updated) { m_nFilterUpdated = updated; }
    int GetFilterType() const { return m_nFilterType; }
    void SetFilterType(int type) { m_nFilterType = type; }
    int GetFilterStrength() const { return m_nFilterStrength; }
    void SetFilterStrength(int strength) { m_nFilterStrength = strength; }
    int GetOriginalFilterType() const { return m_nOriginalFilterType; }
    int GetOriginalFilterStrength() const { return m_nOriginalFilterStrength; }
    // The worklist's "type:strength" filter text; a field left empty keeps its value. Both
    // become the original filter as well.
    void ParseSeriesFilter(const CString& text);
    // The filter as it stands becomes the original one.
    void KeepFilterAsOriginal();

private:
    int m_nStatus = 0;
    int m_nOpened = 1;
    int m_nKeyObject = 0;
    int m_nMultiFrame = 0;
    int m_nSortOrder = 10;
    int m_nFoldMode = 1;
    int m_nPSUpdated = 0;
    int m_nOrdinalUpdated = 0;
    int m_nFMXType = 0;
    int m_n3BiteWing = 0;
    int m_biteWingSlots[4] = {0, 0, 0, 0};
    int m_nBiteWingSlotCount = 0;
    int m_nFilterUpdated = 0;
    int m_nFilterType = 5;
    int m_nFilterStrength = 0;
    int m_nOriginalFilterType = 5;
    int m_nOriginalFilterStrength = 0;
};
