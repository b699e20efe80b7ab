/*
 * Gathers an element's values by two nested loops: the outer one steps through the toolkit's reads
 * until one does not succeed, the inner one splits each text at its backslashes.
 */
#include "api/framework/DicomTextValues.h"

#include "Ambrel/DcmObjectCommon.h"

std::vector<CString> DicomTextValues(CDcmObjectCommon* header, unsigned long tag)
{
    std::vector<CString> values;
    CString text;
    for (DCMRESULT read = header->GetValue(tag, text); read == DCM_SUCCESS; read = header->GetNextValue(tag, text)) {
        int start = 0;
        // Empty parts are kept, so positions stay true: "A\\B" gives "A", "" and "B".
        for (int bar = text.Find(L'\\');; bar = text.Find(L'\\', start)) {
            CString value = bar < 0 ? text.Mid(start) : text.Mid(start, bar - start);
            value.Trim();
            values.push_back(value);
            if (bar < 0)
                break;
            start = bar + 1;
        }
        text.Empty();
    }
    return values;
}
