/*
 * Frame numbers are kept in the order added, duplicates included, and read by zero-based position;
 * a null output pointer just tests whether the position exists.
 */
#include "api/instance/VImageSOPInstanceReference.h"

int CVImageSOPInstanceReference::GetReferencedFrameNumber(int index, int* number) const
{
    if (index < 0 || index >= GetReferencedFrameNumberCount())
        return 0;
    if (number != nullptr)
        *number = m_frameNumbers[static_cast<size_t>(index)];
    return 1;
}

int CVImageSOPInstanceReference::AddReferencedFrameNumber(int number)
{
    if (number <= 0)
        return 0;
    m_frameNumbers.push_back(number);
    return 1;
}
