// The annotation tools' language texts: each text by its number, in English.
#pragma once

#include "base/TextTable.h"
#include "Fendrix_MLSupport/FendrixMLSupportExport.h"

class FENDRIX_MLSUPPORT_EXPORT CVFendrixMLSupport : public CLanguageTexts<CVFendrixMLSupport> {
public:
    static CTextTable& Texts();
};
