// The windowing parameter's presentation-state side: preparation from a presentation state,
// the VOI LUTs of the image, and the saved forms.
#include "api/render2d/V2DParamWindowing.h"

#include "Ambrel/DcmItem.h"
#include "Ostrel/XGSPSInfo.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/framework/WindowingParamIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"

#include <algorithm>
#include <cwchar>

namespace v2dparamwindowingstate {

using Guard = std::lock_guard<std::recursive_mutex>;

// DICOM tags with the group in the high half and the element in the low half: (0028,3002),
// (0028,3003) and (0028,3006).
constexpr unsigned long kLutDescriptor = 0x00283002UL;
constexpr unsigned long kLutExplanation = 0x00283003UL;
constexpr unsigned long kLutData = 0x00283006UL;

// The DICOM descriptor has 16 bits for the count and writes 65536 entries as 0. The raw count is
// what gets stored, so it has to pass through here before it is used as a size.
inline int EntryCount(int entries)
{
    return entries == 0 ? 65536 : entries;
}

// The descriptor's first mapped value is signed when the pixels are: the word 0xFC00 means -1024
// for signed pixels and 64512 for unsigned ones. Without a presentation state it is read as
// unsigned.
int FirstMapped(const CXGSPSInfo* gsps, WORD value)
{
    return gsps != nullptr && gsps->m_nPixelRepresentation != 0 ? static_cast<short>(value) : value;
}

// Writes the four bytes of the int as they lie in memory.
void SaveInt(CVPresentationStateAgent* agent, unsigned short tag, int value)
{
    agent->SaveElement(tag, 4, reinterpret_cast<const unsigned char*>(&value));
}

} // namespace v2dparamwindowingstate

// Reads the descriptor, then the entries in whichever of two forms the item holds them: one value
// per entry, or a single block of bytes. On failure the data is left empty, but the three
// descriptor values may already be set. The entry count stays raw (0 for 65536) and the first
// mapped value stays unsigned.
int CV2DParamWindowing::GetLUTData(CDcmItem* item, int& entries, int& firstMapped, int& bits,
                                   std::vector<std::uint16_t>& data)
{
    ZeltoTraceEx(L"GetLUTData Start\n");
    data.clear();
    unsigned short count = 0, first = 0, depth = 0;
    // The three descriptor values must be read in this order, as GetNextValue goes on from the
    // value read before it.
    if (item == nullptr || item->GetValue(v2dparamwindowingstate::kLutDescriptor, &count) != DCM_SUCCESS ||
        item->GetNextValue(v2dparamwindowingstate::kLutDescriptor, &first) != DCM_SUCCESS ||
        item->GetNextValue(v2dparamwindowingstate::kLutDescriptor, &depth) != DCM_SUCCESS) {
        ZeltoTraceEx(L"GetLUTData fail.\n");
        return 0;
    }
    entries = count;
    firstMapped = first;
    bits = depth;
    const int n = v2dparamwindowingstate::EntryCount(count);
    int values = 0;
    unsigned long length = 0;
    // A count that can't be read is taken as 0, which never equals n and so leads to the block
    // form.
    if (item->GetValueCount(v2dparamwindowingstate::kLutData, &values) != DCM_SUCCESS)
        values = 0;
    if (values != n && item->GetValueLength(v2dparamwindowingstate::kLutData, 1, &length) == DCM_SUCCESS) {
        // One OW value: its length must hold the entries the descriptor names, a word each
        // (or a byte each for 8-bit entries packed two a word).
        const bool words = length == 2ul * static_cast<unsigned long>(n);
        // The extra byte is the padding to an even length: 255 entries of 8 bits take 256 bytes.
        // For 256 entries, 512 bytes are words, and 256 bytes are accepted only at a depth of 8 or
        // less.
        const bool bytes = depth <= 8 && (length == static_cast<unsigned long>(n) || length == static_cast<unsigned long>(n + 1));
        if (!words && !bytes) {
            ZeltoTraceEx(L"GetLUTData fail.\n");
            return 0;
        }
        std::vector<unsigned char> raw(length);
        int read = 0;
        if (item->GetValue(v2dparamwindowingstate::kLutData, static_cast<int>(length), raw.data(), &read) != DCM_SUCCESS ||
            read != static_cast<int>(length)) {
            ZeltoTraceEx(L"GetLUTData fail.\n");
            return 0;
        }
        data.resize(static_cast<size_t>(n));
        // Words are joined low byte first, so the bytes 0x34 and 0x12 make 0x1234. The length test
        // above guarantees that raw holds all the bytes read here.
        for (int i = 0; i < n; ++i)
            data[static_cast<size_t>(i)] = words ? static_cast<std::uint16_t>(raw[2 * i] | (raw[2 * i + 1] << 8)) : raw[i];
        ZeltoTraceEx(L"GetLUTData ow %d\n", static_cast<int>(length));
        return 1;
    }
    ZeltoTraceEx(L"GetLUTData us\n");
    if (values != n) {
        ZeltoTraceEx(L"GetLUTData fail.\n");
        return 0;
    }
    data.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        unsigned short v = 0;
        const DCMRESULT r = i == 0 ? item->GetValue(v2dparamwindowingstate::kLutData, &v)
                                   : item->GetNextValue(v2dparamwindowingstate::kLutData, &v);
        // A LUT with entries missing is not used in part: the data read so far is dropped.
        if (r != DCM_SUCCESS) {
            data.clear();
            return 0;
        }
        data[static_cast<size_t>(i)] = v;
    }
    return 1;
}

// Reads one LUT into the presentation state's entry. It does not touch m_voiTable, which is laid
// out later by LoadVOITable or PrepareGSPSProcessing, once the stored range is known.
int CV2DParamWindowing::MakeVOITable(CDcmItem* item, _GSPS_VOILUT* entry, int makeCurrent)
{
    const v2dparamwindowingstate::Guard guard(m_windowLock);
    ZeltoTraceEx(L"MakeVOITable Start\n");
    CString explanation;
    if (item != nullptr)
        item->GetValue(v2dparamwindowingstate::kLutExplanation, explanation);
    int entries = 0, first = 0, bits = 0;
    std::vector<std::uint16_t> data;
    // A failed read clears the flag for the whole parameter, even if an earlier item was read
    // well. The entry keeps its old content.
    if (entry == nullptr || GetLUTData(item, entries, first, bits, data) == 0) {
        m_hasVOI = 0;
        ZeltoTraceEx(L"MakeVOITable End 3\n");
        return 0;
    }
    entry->table.assign(data.begin(), data.end());
    entry->nEntries = entries;
    entry->nFirstMapped = static_cast<WORD>(first);
    entry->nBitsPerEntry = bits;
    entry->strExplanation = explanation;
    // The explanation is remembered even with the VOI LUT switched off, so that switching it on
    // can restore the description. The description is the key MatchVOI searches by.
    if (makeCurrent != 0) {
        m_voiExplanation = explanation;
        if (m_useVOI != 0)
            m_windowDescription = explanation;
    }
    m_hasVOI = 1;
    ZeltoTraceEx(L"MakeVOITable_%s End 1\n", static_cast<LPCWSTR>(explanation));
    return 1;
}

// The table and the window can come from different entries, since the search runs on to the end
// and the last match wins for each. The pointer leads into the presentation state's own list and
// holds only while that list is unchanged. The presentation state must not be null.
const _GSPS_VOILUT* CV2DParamWindowing::MatchVOI(CXGSPSInfo* gsps, bool takeWindow)
{
    const _GSPS_VOILUT* data = nullptr;
    for (const auto& entry : gsps->m_voiLuts) {
        // With the VOI LUT off, the description is usually empty and would match each unnamed
        // entry, so those are passed over.
        if (entry.strExplanation.IsEmpty() && m_useVOI == 0)
            continue;
        if (entry.strExplanation != m_windowDescription)
            continue;
        if (!entry.table.empty())
            data = &entry;
        if (takeWindow && entry.nWindowWidth > 0) {
            m_windowCenter = entry.nWindowCenter;
            m_windowWidth = entry.nWindowWidth;
        }
    }
    return data;
}

// Spreads the LUT over the stored range, one output for each value. For a range of 0 to 100 and
// entries 10, 20, 30 mapped from 50, values up to 50 give 10, 51 gives 20, and 52 and above give
// 30. The window then becomes centre 20, width 20.
void CV2DParamWindowing::BuildVOITable(CXGSPSInfo* gsps, const _GSPS_VOILUT& entry, const wchar_t* trace)
{
    ZeltoTraceEx(trace, m_minValue, m_maxValue, m_tableSize);
    // Takes the smaller of the declared and the real count, so the lookup below can't run past the
    // entries.
    const int n = std::min<int>(v2dparamwindowingstate::EntryCount(entry.nEntries), static_cast<int>(entry.table.size()));
    if (n <= 0)
        return;
    const int first = v2dparamwindowingstate::FirstMapped(gsps, entry.nFirstMapped);
    const int c = entry.table.front();
    const int d = entry.table[static_cast<size_t>(n - 1)];
    // Equal ends would give a window of width 0, which SetParam refuses to change, so the range,
    // table and window stay as they are.
    if (c == d)
        return;
    const int lowest = std::min(c, d);
    const int highest = std::max(c, d);
    // The range is only ever widened, to take in the outputs at both ends of the LUT, and the
    // table size must follow it at once.
    m_minValue = std::min(m_minValue, lowest);
    m_maxValue = std::max(m_maxValue, highest);
    m_tableSize = m_maxValue - m_minValue + 1;
    m_voiTable.assign(static_cast<size_t>(m_tableSize), 0);
    for (int j = 0; j < m_tableSize; ++j) {
        const long long v = static_cast<long long>(m_minValue) + j;
        // Values before the first mapped one take the first entry and values past the last take
        // the last, as DICOM lays down for LUTs.
        m_voiTable[static_cast<size_t>(j)] = static_cast<std::uint16_t>(
            v < first ? c : v < first + n ? entry.table[static_cast<size_t>(v - first)] : d);
    }
    // The window covers the LUT's outputs, not the stored values, because FillVOI applies it to
    // the outputs.
    m_windowCenter = (lowest + highest) >> 1;
    m_windowWidth = highest - lowest;
}

// Takes the matching entry's window even when the VOI LUT is off, and lays out its table only when
// it is on. The window table is not rebuilt here.
int CV2DParamWindowing::LoadVOITable(CXGSPSInfo* gsps)
{
    const v2dparamwindowingstate::Guard guard(m_windowLock);
    if (gsps == nullptr || gsps->m_voiLuts.empty())
        return 2;
    const _GSPS_VOILUT* data = MatchVOI(gsps, true);
    if (data != nullptr && m_hasVOI != 0 && m_useVOI != 0)
        BuildVOITable(gsps, *data, L"LoadVOITable VOI Min(%d), Max(%d), TableSize(%d)\n");
    return 2;
}

// Settles the window in order of precedence: the VOI entry that matches the description, then a
// window already set, then the presentation state's own, and last 0 and 0. After that it takes the
// presentation shape or LUT.
void CV2DParamWindowing::PrepareWindowingTable(CXGSPSInfo* gsps)
{
    const _GSPS_VOILUT* data = MatchVOI(gsps, true);
    if (data != nullptr && m_hasVOI != 0 && m_useVOI != 0)
        BuildVOITable(gsps, *data, L"PrepareWindowingTable VOI Min(%d), Max(%d), TableSize(%d)\n");
    if (m_windowWidth == -1 && gsps->m_nWindowWidth != 0) {
        // The offset taken off here is added again by SaveAsGSPS, so a window that is loaded and
        // saved comes back unchanged.
        m_windowCenter = gsps->m_nWindowCenter - gsps->m_nModalityOffset;
        m_windowWidth = gsps->m_nWindowWidth;
    }
    if (m_windowWidth == -1) {
        // A width of 0 differs from -1: the table is still built, with a width of one, but
        // SetParam refuses changes.
        m_windowCenter = 0;
        m_windowWidth = 0;
    }
    if (gsps->m_presentationLUT.empty()) {
        m_presentationShape = gsps->m_nPresentationShape;
        return;
    }
    const auto& lut = gsps->m_presentationLUT;
    // The LUT isn't empty at this point, so n is at least 1 for a valid count and the clamp to n -
    // 1 below has a proper range.
    const int n = std::min<int>(v2dparamwindowingstate::EntryCount(gsps->m_nPresentationLUTEntries), static_cast<int>(lut.size()));
    const int bits = gsps->m_nPresentationLUTBits;
    const int shift = bits > 8 ? bits - 8 : 0;
    auto value = [&](int index) -> std::uint16_t {
        const std::uint16_t raw = lut[static_cast<size_t>(std::clamp(index, 0, n - 1))];
        // Deeper entries lose their low bits: at 12 bits, 4095 shifted by 4 gives 255.
        return bits > 8 ? static_cast<std::uint16_t>(raw >> shift) : static_cast<std::uint16_t>(raw & 0xFF);
    };
    const int c = v2dparamwindowingstate::FirstMapped(gsps, gsps->m_nPresentationLUTFirstMapped) - m_minValue;
    const int total = v2dparamwindowingstate::EntryCount(gsps->m_nPresentationLUTEntries);
    // Filled with the last entry first, so whatever lies past the end needs no further step. That
    // includes entry 255, since end never goes beyond 255.
    m_presentationTable.assign(256, value(n - 1));
    const int start = std::clamp(c, 0, 255);
    const int end = std::clamp(c + total, start, 255);
    // Levels before the first mapped one take the LUT's first entry. A start below 0 is clamped,
    // and then there are none.
    std::fill(m_presentationTable.begin(), m_presentationTable.begin() + start, value(0));
    // i x n / 256 rather than i x (n / 256), which is 0 for every entry below 256 entries.
    for (int i = start; i < end; ++i)
        m_presentationTable[static_cast<size_t>(i)] =
            value(static_cast<int>(static_cast<long long>(i) * total / 256));
}

// Brings range, window and table up to date for an image about to be drawn. The order matters: the
// range is set first, then a window is found for it, then the presentation state is applied, and
// the table is built last from all of these.
int CV2DParamWindowing::PrepareGSPSProcessing(CXGSPSInfo* gsps, _IMAGE_2D* image, int minimum, int maximum,
                                              int invert, int multiFrame)
{
    const v2dparamwindowingstate::Guard guard(m_windowLock);
    // A pair of -1 means there was no image before, so the first one never counts as a change. A
    // later change makes FindSuitableWindowingValue choose again, even over a window already set.
    if (m_previousMin != -1 || m_previousMax != -1) {
        if (minimum != m_previousMin || maximum != m_previousMax)
            m_rangeChanged = 1;
    }
    m_previousMin = minimum;
    m_previousMax = maximum;
    if (gsps == nullptr) {
        // Without a presentation state, a range that lies within the present one needs no new
        // table, as each of its values already has an entry.
        if (minimum < m_minValue || maximum > m_maxValue) {
            m_minValue = minimum;
            m_maxValue = maximum;
            m_invert = invert;
            m_tableSize = m_maxValue - m_minValue + 1;
            UpdateWindowingTable();
        }
        return 2;
    }
    // The depth decides how far a drag moves the window, in DragStep.
    if (gsps->m_nBitDepth > 0)
        m_bitsStored = gsps->m_nBitDepth;
    m_invert = invert;
    // With a VOI table in use the range belongs to BuildVOITable, which may have widened it.
    // Setting it back would leave that table starting at the wrong value.
    if (!(m_hasVOI != 0 && m_useVOI != 0 && !m_voiTable.empty())) {
        m_minValue = minimum;
        m_maxValue = maximum;
        m_tableSize = m_maxValue - m_minValue + 1;
        m_modalityTable.clear();
        // An image whose presentation state has a window doesn't get one from its range, which
        // would keep PrepareWindowingTable from taking the given one.
        if (gsps->m_nWindowWidth == 0)
            FindSuitableWindowingValue(gsps, image, multiFrame);
    }
    PrepareWindowingTable(gsps);
    // A window without a name takes that of the first entry with the same centre and width. This
    // has to follow PrepareWindowingTable, which may still change the window.
    if (m_windowDescription.IsEmpty()) {
        for (const auto& entry : gsps->m_voiLuts) {
            if (entry.nWindowCenter == m_windowCenter && entry.nWindowWidth == m_windowWidth) {
                m_windowDescription = entry.strExplanation;
                break;
            }
        }
    }
    UpdateWindowingTable();
    return 2;
}

// Sets the window only, without a rebuild. The first flag alone gives the fixed eight-bit window.
// Otherwise the presentation state's window is taken, unless it has a VOI LUT or a centre of 0.
int CV2DParamWindowing::SetGSPSInfo(CXGSPSInfo* gsps, int flag, int flag2)
{
    const v2dparamwindowingstate::Guard guard(m_windowLock);
    if (flag != 0 && flag2 == 0) {
        m_windowWidth = 256;
        m_windowCenter = 128;
    } else if (gsps != nullptr && gsps->m_voiLUT.empty() && gsps->m_nWindowCenter != 0) {
        m_windowCenter = gsps->m_nWindowCenter;
        m_windowWidth = gsps->m_nWindowWidth;
    }
    return 2;
}

// Writes the window and the shape back, each only where no LUT of the presentation state takes its
// place.
int CV2DParamWindowing::SaveAsGSPS(CXGSPSInfo* gsps)
{
    const v2dparamwindowingstate::Guard guard(m_windowLock);
    if (gsps == nullptr)
        return 2;
    if (gsps->m_voiLUT.empty()) {
        gsps->m_nWindowCenter = m_windowCenter + gsps->m_nModalityOffset;
        gsps->m_nWindowWidth = m_windowWidth;
    }
    // The state has no separate inversion, so it is folded into the shape: shape 1 with an
    // inversion gives 0, and shape 0 with one gives 1.
    if (gsps->m_presentationLUT.empty())
        gsps->m_nPresentationShape = (m_presentationShape + m_invert) % 2;
    return 2;
}

// With the VOI table empty, the next PrepareGSPSProcessing takes the range from the image again.
// The window itself and the present window table stay.
int CV2DParamWindowing::RemoveGSPSInfo()
{
    const v2dparamwindowingstate::Guard guard(m_windowLock);
    m_modalityTable.clear();
    m_voiTable.clear();
    m_invert = 0;
    return 2;
}

int CV2DParamWindowing::UpdatePSToData(CVDataFrameInfo* frame)
{
    const v2dparamwindowingstate::Guard guard(m_windowLock);
    if (m_windowWidth != -1 && frame != nullptr)
        frame->SetWindowing(m_windowCenter, m_windowWidth);
    return 2;
}

int CV2DParamWindowing::UpdatePSToData(CVDataInstanceInfo* instance, CVDataFrameInfo* frame)
{
    const v2dparamwindowingstate::Guard guard(m_windowLock);
    // The inversion is held back too while there is no window, so an image never prepared doesn't
    // overwrite the record.
    if (m_windowWidth == -1)
        return 2;
    if (instance != nullptr)
        instance->ViewState().SetOldInverse(m_invert);
    if (frame != nullptr)
        frame->SetWindowing(m_windowCenter, m_windowWidth);
    return 2;
}

// Writes the elements between a begin and an end tag that carry no data. LoadParam goes by the
// tags, so the order in between is free. The range and the table are not written, since they
// follow from the image.
int CV2DParamWindowing::SaveParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return 0;
    const v2dparamwindowingstate::Guard guard(m_windowLock);
    agent->SaveElement(corbant::kWindowTagBegin, 0, nullptr);
    v2dparamwindowingstate::SaveInt(agent, corbant::kWindowInvert, m_invert);
    v2dparamwindowingstate::SaveInt(agent, corbant::kWindowCentre, m_windowCenter);
    v2dparamwindowingstate::SaveInt(agent, corbant::kWindowWidth, m_windowWidth);
    v2dparamwindowingstate::SaveInt(agent, corbant::kWindowTagHasVOI, m_hasVOI);
    v2dparamwindowingstate::SaveInt(agent, corbant::kWindowTagUseVOI, m_useVOI);
    agent->SaveText(corbant::kWindowTagDescription, m_windowDescription);
    agent->SaveElement(corbant::kWindowTagEnd, 0, nullptr);
    return 2;
}

// Reads up to the end tag and returns the next tag that is not its own, so the caller can go on
// from there; a negative value means nothing is left. Elements that are absent leave their fields
// as they were.
int CV2DParamWindowing::LoadParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return -1;
    const v2dparamwindowingstate::Guard guard(m_windowLock);
    int tag = agent->GetNextTag();
    for (; tag >= 0 && tag != corbant::kWindowTagEnd; tag = agent->GetNextTag()) {
        switch (tag) {
        case corbant::kWindowTagBegin:
            // Goes on with the loop, not the switch, so the next tag is fetched.
            continue;
        case corbant::kWindowTagColour:
            agent->LoadElement(m_colour);
            break;
        case corbant::kWindowTagBitsStored:
            agent->LoadElement(m_bitsStored);
            break;
        case corbant::kWindowTagMaximum:
            agent->LoadElement(m_maxValue);
            break;
        case corbant::kWindowTagShape:
            agent->LoadElement(m_presentationShape);
            break;
        case corbant::kWindowTagDescription:
            agent->LoadText(m_windowDescription);
            break;
        case corbant::kWindowTagUseVOI:
            agent->LoadElement(m_useVOI);
            break;
        case corbant::kWindowTagHasVOI:
            agent->LoadElement(m_hasVOI);
            break;
        case corbant::kWindowInvert:
            agent->LoadElement(m_invert);
            break;
        case corbant::kWindowTable: {
            const unsigned int length = agent->GetDataLength();
            std::vector<unsigned char> table(length);
            // A table cut short is dropped and the old one kept. The rebuild at the end replaces
            // the table anyway once a width is set.
            if (agent->GetData(length, table.data()) == length)
                m_windowTable = std::move(table);
            break;
        }
        case corbant::kWindowWidth:
            agent->LoadElement(m_windowWidth);
            break;
        case corbant::kWindowCentre:
            agent->LoadElement(m_windowCenter);
            break;
        case corbant::kWindowTableSize:
            agent->LoadElement(m_tableSize);
            break;
        case corbant::kWindowMinimum:
            agent->LoadElement(m_minValue);
            break;
        default:
            // An unknown tag belongs to the next reader. It has been fetched already, so it is
            // returned instead of being lost.
            UpdateWindowingTable();
            return tag;
        }
    }
    if (tag == corbant::kWindowTagEnd)
        tag = agent->GetNextTag();
    UpdateWindowingTable();
    return tag;
}

// The pointer must be the address of an IXMLDOMNodePtr, not the interface pointer itself, as the
// cast can't check it. LoadParam for a node expects the same.
int CV2DParamWindowing::SaveParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const v2dparamwindowingstate::Guard guard(m_windowLock);
    AppendChildElement(*element, L"InvertImage", m_invert, 0);
    AppendChildElement(*element, L"Level", m_windowCenter, 0);
    AppendChildElement(*element, L"Width", m_windowWidth, 0);
    return 2;
}

// An absent child leaves its field alone, while text that is no number reads as 0. The rebuild
// comes after all three, so the table is made once from the complete window.
int CV2DParamWindowing::LoadParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const v2dparamwindowingstate::Guard guard(m_windowLock);
    CString text;
    if (GetNodeTextByXPath(*element, L"InvertImage", text))
        m_invert = static_cast<int>(std::wcstol(text, nullptr, 10));
    if (GetNodeTextByXPath(*element, L"Level", text))
        m_windowCenter = static_cast<int>(std::wcstol(text, nullptr, 10));
    if (GetNodeTextByXPath(*element, L"Width", text))
        m_windowWidth = static_cast<int>(std::wcstol(text, nullptr, 10));
    UpdateWindowingTable();
    return 2;
}
