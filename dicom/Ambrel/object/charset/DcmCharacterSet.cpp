/*
 * Translates between the object's Specific Character Set and an int that packs up to four row
 * numbers of the NLS table, the first value in the lowest byte. SetNLS writes the terms of those
 * rows and GetNLS looks the terms up again; a zero byte means that no term is given there. The
 * static conversions hand text and code straight to the codec and touch no object.
 */
#include "Ambrel/object/charset/DcmCharacterSet.h"

#include "Ambrel/NlsCodec.h"
#include "dicomkit/McAttributes.h"
#include "dicomkit/McValues.h"

namespace {

using ambrel::nls::kSpecificCharacterSet;
constexpr int kTermBuffer = 68;

// Byte 0 is the lowest: for 0x0503, n = 0 gives 3 and n = 1 gives 5.
int byteOf(int code, int n)
{
    return (static_cast<unsigned>(code) >> (8 * n)) & 0xFF;
}

} // namespace

CDcmString DcmCharacterSet::EncodeNLS(const CString& text, int nNLS)
{
    return CDcmString(ambrel::nls::encode(std::wstring_view(text.GetString(), text.GetLength()), nNLS));
}

CString DcmCharacterSet::DecodeNLS(const CDcmString& bytes, int nNLS)
{
    return CString(ambrel::nls::decode(bytes.str(), nNLS));
}

CDcmString DcmCharacterSet::_EncodeNLS(const CDcmString& text, int nNLS)
{
    return CDcmString(ambrel::nls::encodeLocal(text.str(), nNLS));
}

CDcmString DcmCharacterSet::_DecodeNLS(const CDcmString& bytes, int nNLS)
{
    return CDcmString(ambrel::nls::decodeLocal(bytes.str(), nNLS));
}

DCMRESULT DcmCharacterSet::SetNLS(int nNLS)
{
    const int b[4] = {byteOf(nNLS, 0), byteOf(nNLS, 1), byteOf(nNLS, 2), byteOf(nNLS, 3)};
    // Codes whose bytes lie outside the table (the whole-text Chinese codes among
    // them) have no (0008,0005) of their own: nothing is written.
    for (int i = 0; i < 4; ++i)
        if (b[i] >= ambrel::nls::kRows)
            return DCM_FAILURE;
    if (b[1] == 0 && b[2] == 0) {
        if (b[0] == 0)
            return DCM_FAILURE;
        return m_object.Report(
            MC_Set_Value_From_String(m_object.Id(), kSpecificCharacterSet, ambrel::nls::row(b[0]).singleValue));
    }
    // A null first value keeps its place, so the sets after it stay second and later: 0x0500
    // writes a null value and then the ISO 2022 term of row 5.
    DCMRESULT result = b[0] == 0 ? m_object.Report(MC_Set_Value_To_NULL(m_object.Id(), kSpecificCharacterSet))
                                 : m_object.Report(MC_Set_Value_From_String(m_object.Id(), kSpecificCharacterSet,
                                                                            ambrel::nls::row(b[0]).iso2022Value));
    for (int i = 1; i < 4; ++i)
        if (b[i] != 0)
            result = m_object.Report(MC_Set_Next_Value_From_String(m_object.Id(), kSpecificCharacterSet,
                                                                   ambrel::nls::row(b[i]).iso2022Value));
    return result;
}

DCMRESULT DcmCharacterSet::GetNLS(int* pNLS)
{
    char terms[4][kTermBuffer] = {};
    if (m_object.Report(MC_Get_Value_To_String(m_object.Id(), kSpecificCharacterSet, kTermBuffer - 1, terms[0])) !=
        DCM_SUCCESS)
        terms[0][0] = '\0';
    // Without the attribute (or the object) there are no further values to read.
    const MC_STATUS first = m_object.Status();
    // A null or overlong first value still counts as present, since more values may follow it. The
    // status has to be taken before the next read replaces it.
    const bool present = first == MC_NORMAL_COMPLETION || first == MC_NULL_VALUE || first == MC_BUFFER_TOO_SMALL;
    for (int i = 1; i < 4 && present && m_object.Status() != MC_NO_MORE_VALUES; ++i)
        if (m_object.Report(MC_Get_Next_Value_To_String(m_object.Id(), kSpecificCharacterSet, kTermBuffer - 1,
                                                        terms[i])) != DCM_SUCCESS)
            terms[i][0] = '\0';
    int code = 0;
    if (terms[0][0]) {
        // A term found in both columns takes its ISO 2022 row; -1 and row 0 both end as 0.
        int index = ambrel::nls::findSingle(terms[0]);
        const int iso = ambrel::nls::findIso2022(terms[0]);
        if (iso >= 0)
            index = iso;
        code = index > 0 ? index : 0;
    }
    for (int i = 1; i < 4; ++i)
        if (terms[i][0]) {
            // Each value keeps its own byte, and an unknown term leaves that byte zero: row 3, an
            // unknown term and row 5 give 0x00050003.
            const int index = ambrel::nls::findIso2022(terms[i]);
            if (index > 0)
                code |= index << (8 * i);
        }
    if (pNLS)
        *pNLS = code;
    return code != 0 ? DCM_SUCCESS : DCM_FAILURE;
}
