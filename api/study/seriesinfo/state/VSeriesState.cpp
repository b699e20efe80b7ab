/*
 * Changes a series' status bits, counts its marked bite-wing slots and keeps its image filter
 * beside the original one.
 */
#include "api/study/seriesinfo/state/VSeriesState.h"

#include "api/framework/NumberText.h"

// Clears before it sets: status 6 with clearBits 2 and setBits 1 becomes 5.
int CVSeriesState::ModifyStatus(int clearBits, int setBits)
{
    if ((clearBits & setBits) != 0)
        return -1;
    m_nStatus = (m_nStatus & ~clearBits) | setBits;
    return 2;
}

// A slot already marked is refused, so the count cannot pass 4.
int CVSeriesState::MarkBiteWingSlot(int slot)
{
    if (slot < 1 || slot > 4 || m_biteWingSlots[slot - 1] != 0)
        return 0;
    m_biteWingSlots[slot - 1] = 1;
    ++m_nBiteWingSlotCount;
    return 1;
}

// "7:3" sets type 7 and strength 3; ":3" changes the strength alone.
void CVSeriesState::ParseSeriesFilter(const CString& text)
{
    // The type before the first colon (the whole text without one), the strength after it.
    const int colon = text.Find(L':');
    const CString type = colon < 0 ? text : text.Left(colon);
    const CString strength = colon < 0 ? CString() : text.Mid(colon + 1);
    if (!type.IsEmpty())
        m_nFilterType = m_nOriginalFilterType = corbant::ToInt(type);
    if (!strength.IsEmpty())
        m_nFilterStrength = m_nOriginalFilterStrength = corbant::ToInt(strength);
}

void CVSeriesState::KeepFilterAsOriginal()
{
    m_nOriginalFilterType = m_nFilterType;
    m_nOriginalFilterStrength = m_nFilterStrength;
}
