/*
 * Puts a mark's ids, value and second text back to their defaults.
 */
#include "colon/ColonMarkingInfo.h"

void COLON_MARKING_INFO::Reset()
{
    viewValue = 0.0;
    markingId = -1;
    for (int& r : reserved)
        r = -1;
    secondText.Empty();
}
