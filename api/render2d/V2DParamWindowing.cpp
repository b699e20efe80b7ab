/*
 * Holds the window of one image and turns it into a byte table with one entry for each stored
 * value from m_minValue up. Changes of width, centre and inversion arrive by parameter id and end
 * in UpdateWindowingTable, which picks a filler: presentation LUT, VOI LUT, sigmoid, or the ramp
 * shared by the linear, logarithmic and exponential functions. A width of -1 means no window yet
 * and stops a rebuild, while a width of 0 makes SetParam refuse. The state is guarded by
 * m_windowLock, which must be recursive because methods holding it call UpdateWindowingTable,
 * which takes it again.
 */
#include "api/render2d/V2DParamWindowing.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowingParamIds.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace v2dparamwindowing {

using Guard = std::lock_guard<std::recursive_mutex>;

// Keeps the low eight bits only, so 256 would come out as 0 and -1 as 255. The fillers therefore
// bring their values into 0 to 255 before they call it.
inline unsigned char LowByte(long long value)
{
    return static_cast<unsigned char>(value & 0xFF);
}

// Cuts toward zero. A filler that wants rounding adds 0.5 first: 127.5 gives 127 as it is and 128
// with the half added.
inline long long Trunc(double value)
{
    return static_cast<long long>(value);
}

inline double Clamp255(double value)
{
    return std::clamp(value, 0.0, 255.0);
}

enum LutFunction { kLinear, kSigmoid, kLogarithmic, kExponential };

// Looks for the word anywhere in the name, in capitals. An empty or unknown name falls through to
// linear, so a new function needs its own test here as well as a filler.
int FunctionOf(const CString& name)
{
    if (name.Find(L"SIGMOID") >= 0)
        return kSigmoid;
    if (name.Find(L"LOGARITHMIC") >= 0)
        return kLogarithmic;
    if (name.Find(L"EXPONENTIAL") < 0)
        return kLinear;
    return kExponential;
}

} // namespace v2dparamwindowing

// The width starts at -1 and the table empty, so a rebuild does nothing until a window has been
// set, loaded or worked out from the image.
CV2DParamWindowing::CV2DParamWindowing() = default;

CV2DParamWindowing::~CV2DParamWindowing()
{
    const v2dparamwindowing::Guard guard(m_windowLock);
    m_modalityTable.clear();
    m_voiTable.clear();
    m_presentationTable.clear();
    m_windowTable.clear();
}

// A null value is no error: the id still counts as answered with 2 and nothing is written. The
// type behind the pointer depends on the id (int, float, CString, bytes), so the caller must match
// it.
int CV2DParamWindowing::GetParam(std::uint64_t id, void* value, void* extra)
{
    const v2dparamwindowing::Guard guard(m_windowLock);
    auto putInt = [value](int answer) {
        if (value != nullptr)
            *static_cast<int*>(value) = answer;
    };
    switch (CVParamIDGen::FetchID(id)) {
    case corbant::kWindowInvert:
        putInt(m_invert);
        break;
    case corbant::kWindowPadding:
        putInt(m_padding);
        break;
    case corbant::kWindowPaddingValue:
        // The two ends of the padding go out together or not at all, so both pointers are needed.
        if (value != nullptr && extra != nullptr) {
            *static_cast<unsigned short*>(value) = m_paddingValue;
            *static_cast<unsigned short*>(extra) = m_paddingLimit;
        }
        break;
    case corbant::kWindowTable:
        // Copies the whole table without knowing the size of the caller's buffer, which must hold
        // every entry.
        if (value != nullptr && !m_windowTable.empty())
            std::memcpy(value, m_windowTable.data(), m_windowTable.size());
        break;
    case corbant::kWindowWidth:
        putInt(m_windowWidth);
        break;
    case corbant::kWindowCentre:
        putInt(m_windowCenter);
        break;
    case corbant::kWindowTableSize:
        // The extra answer is the value that belongs to entry 0 of the table, moved down by the
        // post intercept: a minimum of 0 with a post intercept of 1024 gives -1024.
        putInt(m_tableSize);
        if (extra != nullptr)
            *static_cast<int*>(extra) = static_cast<int>(m_minValue - m_postIntercept);
        break;
    case corbant::kWindowModalityCount:
        putInt(m_modalityEntries);
        break;
    case corbant::kWindowModalityTable:
        if (value != nullptr && !m_modalityTable.empty())
            std::memcpy(value, m_modalityTable.data(), m_modalityTable.size() * sizeof(std::int32_t));
        break;
    case corbant::kWindowModalityFirst:
        putInt(m_modalityFirst);
        break;
    case corbant::kWindowMinimum:
        putInt(m_minValue);
        break;
    case corbant::kWindowTableAddress:
        // Hands out the table's own memory, not a copy. The pointer holds only until the table is
        // assigned again, which each rebuild does, and the lock is no longer held once this
        // returns.
        if (value != nullptr)
            *static_cast<unsigned char**>(value) = m_windowTable.empty() ? nullptr : m_windowTable.data();
        break;
    case corbant::kWindowPresentationShape:
        putInt(m_presentationShape);
        break;
    case corbant::kWindowHasVOI:
        putInt(m_hasVOI);
        break;
    case corbant::kWindowDescription:
        if (value != nullptr)
            *static_cast<CString*>(value) = m_windowDescription;
        break;
    case corbant::kWindowUseVOI:
        putInt(m_useVOI);
        break;
    case corbant::kWindowLUTFunction:
        if (value != nullptr)
            *static_cast<CString*>(value) = m_lutFunction;
        break;
    case corbant::kWindowLUTStrength:
        if (value != nullptr)
            *static_cast<float*>(value) = m_lutStrength;
        break;
    default:
        return -1;
    }
    return 2;
}

// Turns a mouse distance into a window step that suits the image's range of values, so that wide
// ranges move faster than narrow ones.
int CV2DParamWindowing::DragStep(int value) const
{
    int range = m_maxValue - m_minValue;
    // The window is kept in rescaled units, so the range is measured in them too: 0 to 4095 with
    // slope 2 spans 8190, not 4095.
    if (m_rescale != 0)
        range = static_cast<int>(m_maxValue * m_slope + m_intercept) - static_cast<int>(m_minValue * m_slope + m_intercept);
    if (std::abs(range) >= 256) {
        // A drag of 10 moves the window by 20 at 12 bits stored, by 30 at 16 and by 10 at any
        // other depth.
        const int factor = m_bitsStored == 12 ? 2 : m_bitsStored == 16 ? 3 : 1;
        return value * factor;
    }
    // A narrow range takes a fifth of the distance. A drag of 3 would truncate to 0 and do
    // nothing, so it is raised to 1; a drag of -12 gives -2.
    const int step = static_cast<int>(value * 0.2);
    return value > 0 ? std::max(step, 1) : std::min(step, -1);
}

// Width and centre ids carry a drag distance and the pair id carries the values themselves. The
// description is emptied whenever the window or inversion changes, since it names the VOI entry
// the window came from and MatchVOI would otherwise bring that entry's window back.
int CV2DParamWindowing::SetParam(std::uint64_t id, void* value, void* extra)
{
    const v2dparamwindowing::Guard guard(m_windowLock);
    if (m_windowWidth == 0)
        return -1;
    const unsigned int param = CVParamIDGen::FetchID(id);
    const bool textParam = param == corbant::kWindowDescription || param == corbant::kWindowLUTFunction;
    // The cases below read through value without a test of their own, so a new id that does so
    // must be added to this list.
    if (value == nullptr && (textParam || param == corbant::kWindowInvert || param == corbant::kWindowWidth ||
                             param == corbant::kWindowCentre || param == corbant::kWindowWidthAndCentre ||
                             param == corbant::kWindowUseVOI || param == corbant::kWindowLUTStrength))
        return -1;
    switch (param) {
    case corbant::kWindowInvert:
        m_invert = *static_cast<int*>(value);
        UpdateWindowingTable();
        m_windowDescription.Empty();
        return 2;
    case corbant::kWindowWidth: {
        // A positive distance narrows the window: width 400 with a step of 20 gives 380. It stops
        // at 1, because 0 would make every later call be refused and -1 means no window.
        const int width = std::max(m_windowWidth - DragStep(*static_cast<int*>(value)), 1);
        if (width == m_windowWidth)
            return 0;
        m_windowWidth = width;
        UpdateWindowingTable();
        m_windowDescription.Empty();
        return 2;
    }
    case corbant::kWindowCentre: {
        const int centre = m_windowCenter - DragStep(*static_cast<int*>(value));
        if (centre == m_windowCenter)
            return 0;
        m_windowCenter = centre;
        UpdateWindowingTable();
        m_windowDescription.Empty();
        return 2;
    }
    case corbant::kWindowWidthAndCentre: {
        const int* pair = static_cast<int*>(value);
        // Tested before either value is stored, so a refused pair leaves the old window whole. A
        // negative width is accepted and becomes 1.
        if (pair[0] == 0)
            return -1;
        m_windowWidth = std::max(pair[0], 1);
        m_windowCenter = pair[1];
        UpdateWindowingTable();
        m_windowDescription.Empty();
        return 2;
    }
    case corbant::kWindowDescription:
        m_windowDescription = *static_cast<CString*>(value);
        return 2;
    case corbant::kWindowUseVOI: {
        const int use = *static_cast<int*>(value);
        const bool changed = use != m_useVOI;
        m_useVOI = use;
        // Switching the VOI LUT on or off makes the window and range invalid. They are only marked
        // unset here, and the old table stays in use until the image is prepared again. Without a
        // VOI LUT the choice is just remembered.
        if (m_hasVOI != 0 && changed) {
            m_windowCenter = 0;
            m_windowWidth = -1;
            m_minValue = -1;
            m_maxValue = -1;
            m_windowDescription = use != 0 ? m_voiExplanation : CString();
        }
        return 2;
    }
    case corbant::kWindowLUTFunction:
        m_lutFunction = *static_cast<CString*>(value);
        return 2;
    case corbant::kWindowLUTStrength: {
        const float strength = *static_cast<float*>(value);
        // The logarithmic and exponential curves divide by the strength or by exp(strength) - 1,
        // both 0 for a strength of 0, so 0 is replaced by the default.
        m_lutStrength = strength == 0.0F ? 0.5F : strength;
        return 2;
    }
    default:
        return -1;
    }
}

// Only marks the window as unset. The window table and the stored range stay as they were until
// the next preparation finds a window.
int CV2DParamWindowing::Reset(int flag)
{
    const v2dparamwindowing::Guard guard(m_windowLock);
    m_windowCenter = 0;
    m_windowWidth = -1;
    m_invert = 0;
    // MakeVOITable clears the flag when an item's LUT cannot be read. A table built earlier raises
    // it again here.
    if (m_hasVOI == 0)
        m_hasVOI = m_voiTable.empty() ? 0 : 1;
    m_windowDescription = m_useVOI != 0 ? m_voiExplanation : CString();
    return 2;
}

// Returns a new object by bare pointer. The VOI, modality and presentation tables and the
// descriptions are not carried over, so a rebuild of the copy goes by the LUT function until it is
// prepared itself.
IVParameter* CV2DParamWindowing::Duplicate()
{
    const v2dparamwindowing::Guard guard(m_windowLock);
    auto* copy = new CV2DParamWindowing;
    copy->m_useVOI = m_useVOI;
    copy->m_bitsStored = m_bitsStored;
    copy->m_windowCenter = m_windowCenter;
    copy->m_windowWidth = m_windowWidth;
    copy->m_maxValue = m_maxValue;
    copy->m_minValue = m_minValue;
    copy->m_tableSize = m_tableSize;
    copy->m_modalityEntries = m_modalityEntries;
    copy->m_presentationShape = m_presentationShape;
    copy->m_rescale = m_rescale;
    copy->m_slope = m_slope;
    copy->m_intercept = m_intercept;
    copy->m_hasVOI = m_hasVOI;
    copy->m_postIntercept = m_postIntercept;
    copy->m_padding = m_padding;
    copy->m_paddingValue = m_paddingValue;
    copy->m_paddingLimit = m_paddingLimit;
    copy->m_previousMin = m_previousMin;
    copy->m_previousMax = m_previousMax;
    copy->m_rangeChanged = m_rangeChanged;
    copy->m_lutStrength = m_lutStrength;
    copy->m_lutFunction = m_lutFunction;
    copy->m_windowTable = m_windowTable;
    return copy;
}

// A source of another parameter type changes nothing here but still goes to the base class. The
// same holds for assignment to itself.
CVParameter& CV2DParamWindowing::operator=(const CVParameter& source)
{
    const auto* other = dynamic_cast<const CV2DParamWindowing*>(&source);
    if (other != nullptr && other != this) {
        const v2dparamwindowing::Guard guard(m_windowLock);
        m_bitsStored = other->m_bitsStored;
        m_windowCenter = other->m_windowCenter;
        m_windowWidth = other->m_windowWidth;
        m_maxValue = other->m_maxValue;
        m_minValue = other->m_minValue;
        m_tableSize = other->m_tableSize;
        m_rescale = other->m_rescale;
        m_slope = other->m_slope;
        m_intercept = other->m_intercept;
        // A source that never built a table leaves the present one in place instead of emptying
        // it.
        if (!other->m_windowTable.empty())
            m_windowTable = other->m_windowTable;
    }
    return CVParameter::operator=(source);
}

// Stores the values only: neither m_tableSize nor the window table follows the new range until a
// later preparation.
int CV2DParamWindowing::SetCommonImageAttribute(_IMAGE_COMMON& image)
{
    const v2dparamwindowing::Guard guard(m_windowLock);
    m_windowWidth = image.windowWidth;
    m_windowCenter = image.windowCenter;
    m_minValue = image.minValue;
    m_maxValue = image.maxValue;
    m_invert = image.invert;
    m_invertAgain = image.invert;
    return 2;
}

int CV2DParamWindowing::SetPixelPaddingInfo(int flag, unsigned short value, unsigned short limit)
{
    const v2dparamwindowing::Guard guard(m_windowLock);
    m_padding = flag;
    m_paddingValue = value;
    m_paddingLimit = limit;
    return 2;
}

int CV2DParamWindowing::SetRescale(int flag, double slope, double intercept)
{
    const v2dparamwindowing::Guard guard(m_windowLock);
    m_rescale = flag;
    m_slope = slope;
    m_intercept = intercept;
    return 2;
}

int CV2DParamWindowing::SetPostIntercept(double value)
{
    const v2dparamwindowing::Guard guard(m_windowLock);
    m_postIntercept = value;
    return 2;
}

// Converts the window to stored units, works out where it starts and ends, and lets one filler
// write the table. The fields themselves are changed for the time of the fill, because FillSigmoid
// reads them, and are put back at the end.
void CV2DParamWindowing::UpdateWindowingTable()
{
    const v2dparamwindowing::Guard guard(m_windowLock);
    if (m_windowWidth == -1)
        return;
    // The size comes from m_tableSize, not from the range, which is why the fillers stop at the
    // end of the table. Entries they don't reach stay 0.
    m_windowTable.assign(static_cast<size_t>(std::max(m_tableSize, 0)), 0);
    if (m_windowTable.empty())
        return;
    const int savedCentre = m_windowCenter;
    const int savedWidth = m_windowWidth;
    // Table entries stand for stored values, so the rescale is undone: with slope 2 and intercept
    // -1000, centre 40 and width 400 become 520 and 200. A slope of 0 is left out as it can't be
    // divided by.
    if (m_rescale != 0 && m_slope != 0.0) {
        m_windowCenter = static_cast<int>((m_windowCenter - m_intercept) / m_slope);
        m_windowWidth = static_cast<int>(m_windowWidth / std::abs(m_slope));
    }
    // A window narrower than one stored value still divides by one.
    const int width = std::max(m_windowWidth, 1);
    // An odd width is rounded up: width 5 gives 3 on each side. Both sides together are thus at
    // most width + 1, which keeps a value inside the window from passing 255 on the ramp.
    const int half = static_cast<int>(width * 0.5 + 0.5);
    const int low = m_windowCenter - half;
    const int high = m_windowCenter + half;
    // Both ends are pulled into the stored range. A window wholly outside it leaves lo equal to
    // hi, so no value counts as inside and the whole table is flat.
    const int lo = std::min(std::max(low, m_minValue), m_maxValue);
    const int hi = std::max(std::min(high, m_maxValue), m_minValue);
    // A negative slope makes larger stored values smaller in rescaled units, so it counts as one
    // more inversion for the linear and VOI fills.
    const bool negative = m_slope < 0.0;
    // Only whether the sum is odd matters: an inverting shape of 1 and an inversion of 1 make 2
    // and cancel out.
    const int shapeInvert = m_presentationShape + m_invert;
    // The order is the precedence: a presentation LUT wins over a VOI LUT, and either one wins
    // over the LUT function.
    if (!m_presentationTable.empty()) {
        FillPresentation(lo, hi, low, width);
    } else if (m_useVOI != 0 && !m_voiTable.empty()) {
        FillVOI(lo, hi, low, width, (shapeInvert + (negative ? 1 : 0)) % 2 != 0);
    } else {
        const int function = v2dparamwindowing::FunctionOf(m_lutFunction);
        if (function == v2dparamwindowing::kSigmoid)
            FillSigmoid(shapeInvert % 2 != 0);
        else if (function == v2dparamwindowing::kLinear)
            FillLinear(lo, hi, low, width, (shapeInvert + (negative ? 1 : 0)) % 2 != 0, function);
        else
            FillLinear(lo, hi, low, width, shapeInvert % 2 != 0, function);
    }
    // Without this the next rebuild would undo the rescale a second time and the window would
    // drift.
    m_windowCenter = savedCentre;
    m_windowWidth = savedWidth;
}

// Maps each stored value to a level from 0 to 255, then looks that level up in the 256 entries of
// the presentation table, which PrepareWindowingTable has already cut to eight bits. With low 0
// and width 200, value 100 looks up entry 127.
void CV2DParamWindowing::FillPresentation(int lo, int hi, int low, int width)
{
    const size_t size = m_windowTable.size();
    for (long long v = m_minValue; v <= m_maxValue; ++v) {
        const auto index = static_cast<size_t>(v - m_minValue);
        if (index >= size)
            break;
        long long entry = 255;
        if (v < lo)
            entry = 0;
        else if (v < hi)
            entry = std::clamp<long long>(static_cast<std::uint16_t>(v2dparamwindowing::Trunc((v - low) * 255.0 / width)),
                                          0, 255);
        m_windowTable[index] = v2dparamwindowing::LowByte(m_presentationTable[static_cast<size_t>(entry)]);
    }
}

// The window acts on what the VOI LUT gives for a stored value, not on the stored value itself, so
// the two tables must start at the same m_minValue.
void CV2DParamWindowing::FillVOI(int lo, int hi, int low, int width, bool inverted)
{
    const double g = v2dparamwindowing::Clamp255((lo - low) * 255.0 / width);
    const double h = v2dparamwindowing::Clamp255((hi - low) * 255.0 / width);
    // The tables can differ in length after a change of size, so the fill stops at the shorter.
    const size_t size = std::min(m_windowTable.size(), m_voiTable.size());
    for (size_t i = 0; i < size; ++i) {
        const int m = m_voiTable[i];
        long long entry;
        if (!inverted) {
            entry = m < lo ? v2dparamwindowing::Trunc(g)
                    : m < hi ? v2dparamwindowing::Trunc((m - low) * 255.0 / width)
                             : v2dparamwindowing::Trunc(h);
        } else {
            entry = m < lo ? v2dparamwindowing::Trunc(v2dparamwindowing::Clamp255(255.0 - (lo - low) * 255.0 / width))
                    : m < hi ? v2dparamwindowing::Trunc(255.0 - (m - low) * 255.0 / width)
                             : v2dparamwindowing::Trunc(v2dparamwindowing::Clamp255(255.0 - (hi - low) * 255.0 / width));
        }
        m_windowTable[i] = v2dparamwindowing::LowByte(entry);
    }
}

// The curve has no hard ends: it covers the whole stored range and only nears 0 and 255 outside
// the window, so it needs neither lo nor hi.
void CV2DParamWindowing::FillSigmoid(bool inverted)
{
    // With strength 0.5 and width 400 the scale is -0.005. A value 200 above the centre then gives
    // x = -1 and 255 / 1.368 + 0.5, which is entry 186; the centre itself gives 128.
    const float scale = m_lutStrength * -4.0F / static_cast<float>(std::max(m_windowWidth, 1));
    const size_t size = m_windowTable.size();
    for (long long v = m_minValue; v <= m_maxValue; ++v) {
        const auto index = static_cast<size_t>(v - m_minValue);
        if (index >= size)
            break;
        const float x = static_cast<float>(v - m_windowCenter) * scale;
        const float ex = std::exp(x);
        const double value = inverted ? 255.0 - 255.0 / (ex + 1.0F) + 0.5 : 255.0 / (ex + 1.0F) + 0.5;
        m_windowTable[index] = v2dparamwindowing::LowByte(v2dparamwindowing::Trunc(value));
    }
}

// Below and above the window the table is flat; between them runs a straight ramp, bent by the
// strength for the logarithmic and exponential kinds.
void CV2DParamWindowing::FillLinear(int lo, int hi, int low, int width, bool inverted, int kind)
{
    using namespace v2dparamwindowing;
    const double k = m_lutStrength;
    const double e = static_cast<float>(std::exp(k));
    // The level where the ramp meets an end of the range. If the image stops at 100 in a window
    // from 0 to 200, the top level is 127 and not 255.
    auto edge = [&](double f) { return Trunc(Clamp255(inverted ? 255.0 - f * 255.0 / width : f * 255.0 / width)); };
    const long long below = edge(lo - low);
    const long long above = edge(hi - low);
    const size_t size = m_windowTable.size();
    for (long long v = m_minValue; v <= m_maxValue; ++v) {
        const auto index = static_cast<size_t>(v - m_minValue);
        if (index >= size)
            break;
        long long entry;
        if (v < lo) {
            entry = below;
        } else if (v >= hi) {
            entry = above;
        } else {
            const double f = static_cast<double>(v - low);
            if (kind == kLinear) {
                entry = Trunc(inverted ? 255.0 - f * 255.0 / width : f * 255.0 / width);
            } else {
                // The curves start from the linear level, already inverted where asked, so the
                // inversion comes before the bend.
                const double idx = static_cast<std::uint16_t>(inverted ? Trunc(255.0 - f * 255.0 / width)
                                                                       : Trunc(f * 255.0 / width + 0.5));
                // Both curves leave 0 and 255 where they are. With strength 0.5, level 127 rises
                // to 143 on the logarithmic one and falls to 111 on the exponential one.
                entry = kind == kLogarithmic ? Trunc(std::log(1.0 + (e - 1.0) * idx / 255.0) * 255.0 / k + 0.5)
                                             : Trunc((std::exp(k * idx / 255.0) - 1.0) * 255.0 / (e - 1.0) + 0.5);
            }
        }
        m_windowTable[index] = LowByte(entry);
    }
}

// Chooses a window that spans the whole range, for an image that brings none.
void CV2DParamWindowing::FindSuitableWindowingValue(CXGSPSInfo*, _IMAGE_2D* image, int multiFrame)
{
    const v2dparamwindowing::Guard guard(m_windowLock);
    // Keeps a window that is already set, perhaps by the user, unless PrepareGSPSProcessing saw
    // the range change. Widths of 0 and -1 both count as none.
    if (m_windowWidth > 0 && m_rangeChanged == 0)
        return;
    m_rangeChanged = 0;
    int low = m_minValue;
    int high = m_maxValue;
    // Stored values 0 to 4095 with slope 1 and intercept -1024 run from -1024 to 3071, which gives
    // centre 1023 and width 4095.
    if (m_rescale != 0 && m_slope >= 1.0) {
        low = static_cast<int>(low * m_slope + m_intercept);
        high = static_cast<int>(high * m_slope + m_intercept);
    }
    m_windowCenter = (low + high) / 2;
    // A flat image still gets a window of one value, not a width that divides by zero.
    m_windowWidth = std::max(high - low, 1);
    // With several frames and padding in use, the window goes by the pixel size instead of the
    // range. A null image counts as one byte per pixel.
    if (multiFrame != 0 && m_padding != 0) {
        const bool twoBytes = image != nullptr && image->bytesPerPixel == 2;
        m_windowWidth = twoBytes ? 4096 : 256;
        m_windowCenter = twoBytes ? 2048 : 128;
    }
}

// Sets up a fixed table of 256 entries for colour pixels, whose channels run from 0 to 255. An
// existing window is kept, and otherwise the full one is taken.
int CV2DParamWindowing::PrepareColorProcessing(int invert)
{
    const v2dparamwindowing::Guard guard(m_windowLock);
    m_bitsStored = 24;
    // An even shape adds nothing to the inversion count, so only the invert argument decides
    // whether colours are inverted.
    m_presentationShape = 2;
    m_minValue = 0;
    m_maxValue = 255;
    m_tableSize = 256;
    m_modalityTable.clear();
    m_colour = 1;
    m_invert = invert;
    if (m_windowWidth == -1) {
        m_windowWidth = 256;
        m_windowCenter = 128;
    }
    UpdateWindowingTable();
    return 2;
}
