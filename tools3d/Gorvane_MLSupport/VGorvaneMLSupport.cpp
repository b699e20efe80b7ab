#include "Gorvane_MLSupport/VGorvaneMLSupport.h"

CTextTable& CVGorvaneMLSupport::Texts()
{
    static CTextTable texts = {
        {1, L"Axial"},
        {2, L"Coronal"},
        {3, L"Sagittal"},
    };
    return texts;
}
