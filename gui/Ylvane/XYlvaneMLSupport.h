// The string table of the common GUI library: its language texts by number.
#pragma once

#include "base/TextTable.h"
#include "Ylvane/YlvaneExport.h"

class YLVANE_EXPORT CXYlvaneMLSupport : public CLanguageTexts<CXYlvaneMLSupport> {
public:
    static CTextTable& Texts();
};
