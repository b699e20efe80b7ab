// The string table of the imaging library: its language texts by number.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/TextTable.h"

class CORBANT_EXPORT CVAPIMLSupport : public CLanguageTexts<CVAPIMLSupport> {
public:
    static CTextTable& Texts();
};
