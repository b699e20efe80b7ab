#include "api/framework/VParamWindowing.h"

#include "Ostrel/XGSPSInfo.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowingParamIds.h"

#include <algorithm>
#include <climits>
#include <cstring>

CVParamWindowing::CVParamWindowing(unsigned int windowingId) : m_windowingId(static_cast<int>(windowingId)) {}

CVParamWindowing::CVParamWindowing(const CVParamWindowing& source)
    : CVParameter(), m_windowingId(source.m_windowingId), m_invert(source.m_invert)
{
    *this = source;
}

CVParamWindowing::~CVParamWindowing()
{
    const std::lock_guard<std::recursive_mutex> lock(m_ownLock);
    m_table.reset();
}

void CVParamWindowing::MakeTable(int minimum, int maximum)
{
    const long long length = static_cast<long long>(maximum) - minimum + 5;
    m_table.reset();
    m_tableLength = length > 0 && length <= INT_MAX ? static_cast<int>(length) : 0;
    if (m_tableLength > 0)
        m_table = std::make_unique<unsigned char[]>(static_cast<size_t>(m_tableLength));
}

void CVParamWindowing::CopyFields(const CVParamWindowing& source)
{
    m_bitsStored = source.m_bitsStored;
    m_level = source.m_level;
    m_width = source.m_width;
    m_levelOffset = source.m_levelOffset;
    m_slope = source.m_slope;
    m_intercept = source.m_intercept;
    m_rescaleFlag = source.m_rescaleFlag;
    m_minimum = source.m_minimum;
    m_maximum = source.m_maximum;
}

unsigned char CVParamWindowing::GetWindowingTable(unsigned int position) const
{
    if (!m_table || position >= 4097 || position >= static_cast<unsigned int>(m_tableLength))
        return 0;
    return m_table[position];
}

int CVParamWindowing::SetWindowingWidth(int width)
{
    m_width = std::max(width, 1);
    return 0;
}

int CVParamWindowing::SetRescale(int flag, double slope, double intercept)
{
    m_rescaleFlag = flag;
    m_slope = slope;
    m_intercept = intercept;
    return 1;
}

int CVParamWindowing::DragStep() const
{
    return m_bitsStored == 12 ? 2 : m_bitsStored == 16 ? 3 : 1;
}

int CVParamWindowing::GetParam(std::uint64_t id, void* value, void* extra)
{
    const int addressed = extra != nullptr ? *static_cast<const int*>(extra) : kFirstWindow;
    if (addressed != m_windowingId)
        return 0;
    const std::lock_guard<std::recursive_mutex> lock(m_ownLock);
    return GetOwnParam(CVParamIDGen::FetchID(id), value);
}

int CVParamWindowing::GetOwnParam(unsigned int param, void* value)
{
    auto* out = static_cast<int*>(value);
    switch (param) {
    case corbant::kWindowTable:
        if (value != nullptr && m_table)
            std::memcpy(value, m_table.get(), static_cast<size_t>(m_tableLength));
        return 2;
    case corbant::kWindowWidth: if (out) *out = m_width; return 2;
    case corbant::kWindowCentre: if (out) *out = m_level; return 2;
    case corbant::kWindowTableSize: if (out) *out = m_tableLength; return 2;
    case corbant::kWindowModalityCount: // the auxiliary table stays empty
    case corbant::kWindowModalityFirst: if (out) *out = 0; return 2;
    case corbant::kWindowModalityTable: return 2;
    case corbant::kWindowZeroIndex: if (out) *out = 2 - m_minimum; return 2;
    default: return -1;
    }
}

int CVParamWindowing::SetParam(std::uint64_t id, void* value, void* extra)
{
    const int addressed = extra != nullptr ? *static_cast<const int*>(extra) : kFirstWindow;
    if (addressed != m_windowingId)
        return 0;
    const std::lock_guard<std::recursive_mutex> lock(m_ownLock);
    return SetOwnParam(CVParamIDGen::FetchID(id), value);
}

int CVParamWindowing::SetOwnParam(unsigned int param, void* value)
{
    const int* in = static_cast<const int*>(value);
    const bool known = param == corbant::kWindowInvert || param == corbant::kWindowWidth ||
                       param == corbant::kWindowCentre || param == corbant::kWindowWidthAndCentre ||
                       param == corbant::kWindowWidthAsGiven || param == corbant::kWindowCentreAsGiven;
    if (!known)
        return -1;
    if (param != corbant::kWindowInvert && in == nullptr)
        return 0;
    auto change = [this](int& field, long long wanted) {
        const int next = static_cast<int>(std::clamp<long long>(wanted, INT_MIN, INT_MAX));
        if (next == field)
            return 0;
        field = next;
        UpdateWindowingTable();
        return 2;
    };
    const long long step = DragStep();
    switch (param) {
    case corbant::kWindowInvert: m_invert = m_invert != 0 ? 0 : 1; break;
    case corbant::kWindowWidth: return change(m_width, std::max<long long>(m_width - step * in[0], 1));
    case corbant::kWindowCentre: return change(m_level, m_level - step * in[0]);
    case corbant::kWindowWidthAndCentre:
        m_width = std::max(in[0], 1);
        m_level = in[1];
        break;
    case corbant::kWindowWidthAsGiven: return change(m_width, in[0]);
    default: return change(m_level, in[0]);
    }
    UpdateWindowingTable();
    return 2;
}

IVParameter* CVParamWindowing::Duplicate()
{
    const std::lock_guard<std::recursive_mutex> lock(m_ownLock);
    auto* copy = new CVParamWindowing(static_cast<unsigned int>(m_windowingId));
    copy->CopyFields(*this);
    copy->m_levelOffset = 0.0;
    copy->m_invert = m_invert;
    copy->MakeTable(m_minimum, m_maximum);
    copy->UpdateWindowingTable();
    return copy;
}

int CVParamWindowing::CopyParam(CVParameter* source)
{
    auto* other = dynamic_cast<CVParamWindowing*>(source);
    if (other == nullptr || other == this)
        return other == this ? 2 : 0;
    LockParam();
    CopyFields(*other);
    MakeTable(m_minimum, m_maximum);
    UnlockParam();
    UpdateWindowingTable();
    return 2;
}

CVParameter& CVParamWindowing::operator=(const CVParameter& source)
{
    const auto* other = dynamic_cast<const CVParamWindowing*>(&source);
    if (other == nullptr || other == this)
        return *this;
    CopyFields(*other);
    m_table.reset();
    m_tableLength = other->m_table ? other->m_tableLength : 0;
    if (other->m_table) {
        m_table = std::make_unique<unsigned char[]>(static_cast<size_t>(m_tableLength));
        std::memcpy(m_table.get(), other->m_table.get(), static_cast<size_t>(m_tableLength));
    }
    return *this;
}

CVParamWindowing& CVParamWindowing::operator=(const CVParamWindowing& source)
{
    operator=(static_cast<const CVParameter&>(source));
    return *this;
}

int CVParamWindowing::Reset(int minimum, int maximum, double levelOffset, int level, int width, int bitsStored,
                            CString)
{
    const std::lock_guard<std::recursive_mutex> lock(m_ownLock);
    m_levelOffset = levelOffset;
    m_bitsStored = bitsStored;
    m_minimum = minimum;
    m_maximum = maximum;
    SetWindowingLevel(level);
    SetWindowingWidth(width);
    MakeTable(minimum, maximum);
    UpdateWindowingTable();
    return 2;
}

int CVParamWindowing::Reset(int minimum, int maximum, double levelOffset, int bitsStored, CString modality)
{
    struct StartingWindow {
        int level;
        int width;
    };
    static constexpr StartingWindow kEightBit[3] = {{50, 100}, {100, 300}, {0, 400}};
    static constexpr StartingWindow kMR[3] = {{90, 190}, {120, 200}, {300, 900}};
    static constexpr StartingWindow kOther[3] = {{1000, 500}, {1500, 600}, {-650, 1600}};
    const std::lock_guard<std::recursive_mutex> lock(m_ownLock);
    m_levelOffset = levelOffset;
    m_bitsStored = bitsStored;
    m_maximum = maximum;
    m_minimum = minimum;
    MakeTable(minimum, maximum);
    m_level = m_width = 0;
    const int slot = m_windowingId - kFirstWindow;
    if (slot >= 0 && slot < 3) {
        const StartingWindow* table = bitsStored == 8 ? kEightBit : modality == L"MR" ? kMR : kOther;
        SetWindowingLevel(table[slot].level);
        SetWindowingWidth(table[slot].width);
    }
    KeepStartingLevelInRange();
    UpdateWindowingTable();
    return 2;
}

int CVParamWindowing::Reset(CXGSPSInfo* gsps)
{
    if (gsps == nullptr)
        return 0;
    const std::lock_guard<std::recursive_mutex> lock(m_ownLock);
    m_bitsStored = gsps->m_nBitDepth;
    PrepareWindowingTable(gsps);
    UpdateWindowingTable();
    return 2;
}

int CVParamWindowing::PrepareWindowingTable(CXGSPSInfo* gsps)
{
    if (gsps == nullptr)
        return 0;
    if (!gsps->m_voiLUT.empty())
        return 2;
    if (gsps->m_nWindowWidth == 0) {
        m_width = 400;
        m_level = 0;
    } else {
        m_level = gsps->m_nWindowCenter - gsps->m_nModalityOffset;
        m_width = gsps->m_nWindowWidth;
    }
    return 2;
}
