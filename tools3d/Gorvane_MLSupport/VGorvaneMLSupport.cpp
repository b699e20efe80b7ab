/*
 * Holds the 3D tools' texts in one table, built on the first call of Texts and handed out by
 * reference, so a change made through it reaches later callers.
 */
#include "Gorvane_MLSupport/VGorvaneMLSupport.h"

CTextTable& CVGorvaneMLSupport::Texts()
{
    static CTextTable texts = {
        {1, L"Enter a preset name that is not used yet and holds no / or \\ and no control character."},
        {2, L"Coronal"},
        {3, L"Sagittal"},
        {4, L"Delete the selected control point?"},
        {5, L"The start position cannot be linked to another path."},
        {8, L"A transfer function holds at most four lines."},
        {9, L"The last line of a transfer function cannot be deleted."},
    };
    return texts;
}
