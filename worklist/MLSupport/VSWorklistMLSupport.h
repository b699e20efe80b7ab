// The study list's language texts: each text by its number, in English. The dialogs that use
// a text bring its entry with them.
#pragma once

#include "base/TextTable.h"
#include "MLSupport/MLSupportExport.h"

class MARNOC_MLSUPPORT_EXPORT CVSWorklistMLSupport : public CLanguageTexts<CVSWorklistMLSupport> {
public:
    static CTextTable& Texts();
};
