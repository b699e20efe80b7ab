#include "Gorvane_MLSupport/VGorvaneMLSupport.h"

CTextTable& CVGorvaneMLSupport::Texts()
{
    static CTextTable texts = {
        {1, L"Axial"},
        {2, L"Coronal"},
        {3, L"Sagittal"},
        {4, L"Delete the selected control point?"},
        {5, L"The start position cannot be linked to another path."},
    };
    return texts;
}
