// The frame record and the archive's frame texts: the current form (fields separated by
// ':'), the older form, the extended text, the written-back spacing and windowing, and the
// frame's dimension index values.
#include "api/framework/NumberText.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/instance/VOphthalmicFrameLocation.h"
#include "api/study/VDataStudyInfo.h"
#include "base/ComError.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cwchar>

namespace dataframeinfotext {

// The fields of a text split at one separator; the last wanted field takes the rest.
template <size_t Wanted>
std::array<CString, Wanted> SplitFields(const CString& text, wchar_t separator)
{
    // The loop stops before the last field, so whatever follows goes there unsplit: with three
    // wanted, "1:2:3:4" gives "1", "2" and "3:4". When the text runs out of separators early, the
    // rest lands in the current field and the later ones stay empty, which the readers below take
    // as "not given".
    std::array<CString, Wanted> fields;
    int position = 0;
    size_t field = 0;
    for (; field + 1 < Wanted; ++field) {
        const int end = text.Find(separator, position);
        if (end < 0)
            break;
        fields[field] = text.Mid(position, end - position);
        position = end + 1;
    }
    fields[field] = text.Mid(position);
    return fields;
}

// Every piece of a text split at a separator; none for an empty text.
std::vector<CString> SplitAll(const CString& text, wchar_t separator)
{
    std::vector<CString> pieces;
    if (text.IsEmpty())
        return pieces;
    int position = 0;
    for (;;) {
        const int end = text.Find(separator, position);
        // The text after the last separator is a piece even when it is empty, so "1/2/" gives "1",
        // "2" and "". Callers that must not count such a piece skip it themselves.
        if (end < 0) {
            pieces.push_back(text.Mid(position));
            return pieces;
        }
        pieces.push_back(text.Mid(position, end - position));
        position = end + 1;
    }
}

using corbant::ToDouble;
using corbant::ToInt;

// Halves away from zero.
int RoundedDecimal(const CString& text)
{
    return static_cast<int>(std::lround(CVDataFrameInfo::ConvertToDecimalValue(text)));
}

// Reads the leading number and ignores what follows it; a text that does not start with a number
// gives 0.0.
double ScanDouble(const CString& text)
{
    double value = 0.0;
    std::swscanf(text.GetString(), L"%lf", &value);
    return value;
}

// Appends without clearing the target. Empty pieces are dropped, so "10||20" adds two numbers,
// while a piece without leading digits still adds a 0.
void AppendNumbers(const CString& field, std::vector<DWORD>& target)
{
    for (const CString& piece : SplitAll(field, L'|')) {
        if (!piece.IsEmpty())
            target.push_back(static_cast<DWORD>(std::wcstoul(piece.GetString(), nullptr, 10)));
    }
}

// For the parsers that cannot go on without a node: a null one becomes an exception here.
// ParseFrameInfoEx and RefreshFrameInfo test for null themselves and return quietly instead.
IXMLDOMNodePtr RequireNode(const IXMLDOMNodePtr& node)
{
    if (!node)
        throw _com_error(E_POINTER);
    return node;
}

} // namespace dataframeinfotext

CVDataFrameInfo::CVDataFrameInfo(CVDataInstanceInfo* parent, unsigned int frameIndex, IXMLDOMNodePtr node,
                                 int olderForm)
    : m_pParentInstance(parent), m_nFrameIndex(static_cast<int>(frameIndex)), m_nFrameNumber(0)
{
    // Runs before any parsing, so a value set here lasts only where the frame text leaves it
    // alone. With a null node it is all the frame gets.
    InitKind();
    if (!node)
        return;
    const CVDataStudyInfo* study = GetParentStudy();
    // Either the caller's flag or the study selects the older form. CalcMainAxis follows the
    // current form only, since the older one has just spacing, center and width and brings no
    // orientation.
    if (olderForm != 0 || (study != nullptr && study->IsLumeq() != 0)) {
        ParseFrameInfoOldDB(node);
    } else {
        ParseFrameInfo(node);
        CalcMainAxis();
    }
}

void CVDataFrameInfo::ReadCurrentForm(const CString& text, bool refresh)
{
    using namespace dataframeinfotext;
    const auto fields = SplitFields<16>(text, L':');
    // A refresh takes spacing, center and width and nothing else. Reading on would append the
    // offsets, sizes and dimension entry a second time, because those lists grow with each full
    // read.
    if (refresh) {
        ReadCalibrationFields(fields[3], fields[7], fields[8], true);
        return;
    }
    const CVDataStudyInfo* study = GetParentStudy();
    if (!fields[0].IsEmpty())
        m_nFrameNumber = ToInt(fields[0]);
    if (study != nullptr && study->ExistBurnXml() != 0) {
        AppendNumbers(fields[1], m_frameOffsets);
        AppendNumbers(fields[2], m_frameSizes);
    }
    // ReadCalibrationFields leaves the spacing untouched when its field is empty, so a first read
    // without spacing must start from zero. A refresh skips this and keeps the spacing it had.
    m_pixelSpace = CVPoint2D<double>{0.0, 0.0};
    ReadCalibrationFields(fields[3], fields[7], fields[8], false);
    if (!fields[4].IsEmpty())
        m_dRescaleSlope = ScanDouble(fields[4]);
    if (!fields[5].IsEmpty())
        m_dRescaleIntercept = ScanDouble(fields[5]);
    if (!fields[6].IsEmpty())
        m_strRescaleType = fields[6];
    if (!fields[9].IsEmpty())
        FillImageOrientation(fields[9]);
    if (!fields[10].IsEmpty())
        FillImagePosition(fields[10]);
    if (!fields[11].IsEmpty())
        m_strDimensionIndexPointers = fields[11];
    // Must come after field 11 is stored: PrepareDimension passes the index pointers on to the
    // study together with these values.
    if (!fields[12].IsEmpty()) {
        m_strDimensionIndexValues = fields[12];
        PrepareDimension();
    }
    if (!fields[13].IsEmpty())
        m_nTemporalPositionIndex = ToInt(fields[13]);
    if (!fields[14].IsEmpty())
        m_nStackID = ToInt(fields[14]);
    if (!fields[15].IsEmpty())
        m_nInStackPositionNumber = ToInt(fields[15]);
}

void CVDataFrameInfo::ReadCalibrationFields(const CString& spacing, const CString& center, const CString& width,
                                            bool checkRatio)
{
    using namespace dataframeinfotext;
    if (!spacing.IsEmpty()) {
        // The vertical spacing comes first: "0.5\0.4" gives y 0.5 and x 0.4. WritePSInfo writes
        // the pair in the same order.
        const auto values = SplitFields<2>(spacing, L'\\');
        m_pixelSpace.y = ConvertToDecimalValue(values[0]);
        m_pixelSpace.x = ConvertToDecimalValue(values[1]);
        // Done before the copy below, so that a change the check makes to the spacing reaches the
        // original spacing too.
        if (checkRatio)
            CheckSpacingRatio();
        // The original spacing follows the text, so that writing an uncalibrated frame back
        // keeps the archive's calibration.
        m_originalPixelSpace = m_pixelSpace;
    }
    // Current and original value are set together, so WritePSInfo writes this center whether or
    // not the windowing is marked as updated. An empty field leaves both as they were; the width
    // works the same way.
    if (!center.IsEmpty())
        m_nWindowCenter = m_nOriginalWindowCenter = RoundedDecimal(center);
    if (!width.IsEmpty())
        m_nWindowWidth = m_nOriginalWindowWidth = RoundedDecimal(width);
}

// Reads "y/x:center:width"; "0.5/0.4:40:400" gives y 0.5, x 0.4, center 40 and width 400. The
// constructor's path clears the spacing first, while a refresh passes false and keeps the former
// values where the text has none.
void CVDataFrameInfo::ReadOlderForm(const CString& text, bool resetSpacing)
{
    using namespace dataframeinfotext;
    const auto fields = SplitFields<3>(text, L':');
    if (resetSpacing)
        m_pixelSpace = CVPoint2D<double>{0.0, 0.0};
    if (!fields[0].IsEmpty()) {
        const int slash = fields[0].Find(L'/');
        if (slash >= 0) {
            m_pixelSpace.y = ConvertToDecimalValue(fields[0].Left(slash));
            m_pixelSpace.x = ConvertToDecimalValue(fields[0].Mid(slash + 1));
        } else {
            // A single value sets x alone. The ratio check below then meets y as it stood: 0.0
            // after a reset, the earlier spacing on a refresh.
            m_pixelSpace.x = ConvertToDecimalValue(fields[0]);
        }
    }
    CheckSpacingRatio();
    m_originalPixelSpace = m_pixelSpace;
    if (!fields[1].IsEmpty())
        m_nWindowCenter = m_nOriginalWindowCenter = ToInt(fields[1]);
    if (!fields[2].IsEmpty())
        m_nWindowWidth = m_nOriginalWindowWidth = ToInt(fields[2]);
}

// Keeps the raw text in m_strFrameText and returns 1 for the current form; ParseFrameInfoOldDB
// returns 2 for the older one. A null node throws in both.
int CVDataFrameInfo::ParseFrameInfo(IXMLDOMNodePtr node)
{
    m_strFrameText = GetNodeText(dataframeinfotext::RequireNode(node));
    ReadCurrentForm(m_strFrameText, false);
    return 1;
}

int CVDataFrameInfo::ParseFrameInfoOldDB(IXMLDOMNodePtr node)
{
    m_strFrameText = GetNodeText(dataframeinfotext::RequireNode(node));
    ReadOlderForm(m_strFrameText, true);
    return 2;
}

int CVDataFrameInfo::ParseFrameInfoEx(IXMLDOMNodePtr node)
{
    using namespace dataframeinfotext;
    if (!node)
        return 0;
    m_strFrameTextEx = GetNodeText(node);
    const auto fields = SplitFields<5>(m_strFrameTextEx, L':');
    // The three numbers are cleared first, so an empty field means 0.0 and not the value of an
    // earlier call. The two texts below are not cleared and keep their former value when their
    // field is empty.
    m_dSliceThickness = 0.0;
    m_dTableHeight = 0.0;
    m_dGantryTilt = 0.0;
    const auto number = [](const CString& field, double& target) {
        if (!field.IsEmpty())
            target = ToDouble(field);
    };
    number(fields[0], m_dSliceThickness);
    if (!fields[1].IsEmpty())
        m_strKVP = fields[1];
    if (!fields[2].IsEmpty())
        m_strReconstructionDiameter = fields[2];
    number(fields[3], m_dTableHeight);
    number(fields[4], m_dGantryTilt);
    return 2;
}

void CVDataFrameInfo::RefreshFrameInfo(IXMLDOMNodePtr node)
{
    if (!node)
        return;
    const CString text = GetNodeText(node);
    // An empty text must stop here: the older form would otherwise still run the ratio check and
    // overwrite the original spacing.
    if (text.IsEmpty())
        return;
    const int openType = m_pParentInstance != nullptr ? m_pParentInstance->GetOpenType() : 0;
    // Open types 1 and 3 carry the older form; a frame without a parent instance is read as the
    // current one.
    if (m_pParentInstance != nullptr && (openType == 1 || openType == 3))
        ReadOlderForm(text, false);
    else
        ReadCurrentForm(text, true);
}

int CVDataFrameInfo::WritePSInfo(IXMLDOMNodePtr node)
{
    if (!node)
        return 0;
    // Spacing and windowing are chosen separately: a frame that was only re-windowed is written
    // with its new window and its original spacing.
    const CVPoint2D<double> spacing = m_nCalibrationUpdated != 0 ? m_pixelSpace : m_originalPixelSpace;
    const int center = m_nWindowingUpdated != 0 ? m_nWindowCenter : m_nOriginalWindowCenter;
    const int width = m_nWindowingUpdated != 0 ? m_nWindowWidth : m_nOriginalWindowWidth;
    CString text;
    // Gives for example "0.500000\0.400000:40:400". These are just three fields, not the sixteen
    // ReadCurrentForm splits.
    text.Format(L"%f\\%f:%d:%d", spacing.y, spacing.x, center, width);
    if (!AppendChildElement(node, L"frame_info", text, 0))
        return 0;
    // The originals move only after the element has been added, so a failed write leaves them as
    // the archive had them. The updated flags are not touched here.
    m_nOriginalWindowCenter = center;
    m_nOriginalWindowWidth = width;
    m_originalPixelSpace = spacing;
    return 2;
}

// Adds one entry per call to the frame's list and reports the same values to the study. Without a
// study it does nothing and returns 0.
int CVDataFrameInfo::PrepareDimension()
{
    using namespace dataframeinfotext;
    CVDataStudyInfo* study = GetParentStudy();
    if (study == nullptr)
        return 0;
    const CString uid = m_pParentInstance != nullptr ? m_pParentInstance->ViewState().GetDimensionUID() : CString();
    _DIMENSION_SORT sort;
    sort.strDimensionUID = uid;
    for (const CString& piece : SplitAll(m_strDimensionIndexValues, L'\\')) {
        // A piece that is no number is stored as 0 instead of being skipped, because the other
        // overload pairs values with pointers by position.
        int value = 0;
        std::swscanf(piece.GetString(), L"%d", &value);
        sort.values.push_back(value);
    }
    m_dimensionSorts.push_back(std::move(sort));
    for (int i = 0; i < study->GetNumOfDimension(); ++i) {
        if (study->GetDimensionUID(static_cast<unsigned int>(i)) == uid)
            study->SetDimensionIndexProperty(static_cast<unsigned int>(i), m_strDimensionIndexPointers);
    }
    study->AddDimensionIndexValue(uid, m_strDimensionIndexValues);
    return 2;
}

// Rearranges the frame's index values by a sort order of pointers. With pointers "A\B\C", values
// 1, 2, 3 and the order "C/A/B/", the result is "3/1/2/".
CString CVDataFrameInfo::PrepareDimension(CString sortOrder)
{
    using namespace dataframeinfotext;
    if (GetParentStudy() == nullptr)
        return CString();
    const CString uid = m_pParentInstance != nullptr ? m_pParentInstance->ViewState().GetDimensionUID() : CString();
    const _DIMENSION_SORT* entry = nullptr;
    // The first entry for the instance's dimension UID is used; later ones with the same UID are
    // passed over.
    for (const _DIMENSION_SORT& sort : m_dimensionSorts) {
        if (sort.strDimensionUID == uid) {
            entry = &sort;
            break;
        }
    }
    if (entry == nullptr)
        return CString();
    const std::vector<CString> pointers = SplitAll(m_strDimensionIndexPointers, L'\\');
    std::vector<int> taken;
    for (const CString& token : SplitAll(sortOrder, L'/')) {
        if (token.IsEmpty())
            continue;
        for (size_t j = 0; j < pointers.size(); ++j) {
            if (pointers[j] != token)
                continue;
            if (j < entry->values.size())
                taken.push_back(entry->values[j]);
            break;
        }
    }
    // The order must account for as many values as the entry holds. With three values, "C/A" takes
    // two and gives an empty text rather than a partial key.
    if (taken.size() != entry->values.size())
        return CString();
    CString result;
    for (const int value : taken)
        result.AppendFormat(L"%d/", value);
    return result;
}
