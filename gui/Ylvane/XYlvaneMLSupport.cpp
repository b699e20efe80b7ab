/*
 * Builds the text table at the first call and returns that same one afterwards.
 */
#include "Ylvane/XYlvaneMLSupport.h"

CTextTable& CXYlvaneMLSupport::Texts()
{
    static CTextTable texts = {
        {1, L"Cancel"},
    };
    return texts;
}
