#include "MLSupport/VSWorklistMLSupport.h"

CTextTable& CVSWorklistMLSupport::Texts()
{
    static CTextTable texts = {
        {1016, L"The studies of this medium could not be read."},
        {1018, L"Patient ID"},
        {1019, L"Patient Name"},
        {1020, L"Study Date"},
        {1021, L"Sex"},
        {1022, L"Birth Date"},
        {1023, L"Modality"},
        {1024, L"Series Description"},
        {1025, L"Study Description"},
        {1026, L"Request"},
        {1030, L"Body Part"},
    };
    return texts;
}
