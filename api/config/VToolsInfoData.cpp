/*
 * Stores a panel's item list and parameters and tells observers about parameter changes.
 * SetParamInfo picks the parameter out of a packed id, stores the value and passes the whole id to
 * Notify, while GetParamInfo reads the same members back through untyped pointers. Holds are
 * counted and make SetState refuse an unforced switch-off. The item methods and assignment take
 * the mutex; the parameter methods do not.
 */
#include "api/config/VToolsInfoData.h"

#include <algorithm>

CVToolsInfoData::CVToolsInfoData(HINSTANCE module) : m_module(module) {}

// The base is built fresh and not copied from the other record. The item list is empty at this
// point, so assignment fills it with just the other's items.
CVToolsInfoData::CVToolsInfoData(const CVToolsInfoData& other) : CVSubject()
{
    *this = other;
}

CVToolsInfoData::~CVToolsInfoData()
{
    UnInitialize();
}

CVToolsInfoData& CVToolsInfoData::operator=(const CVToolsInfoData& other)
{
    // Without this test the loop below would append to the vector it is walking through.
    if (&other == this)
        return *this;
    const std::lock_guard<std::mutex> guard(m_lock);
    m_caption = other.m_caption;
    m_module = other.m_module;
    m_type = other.m_type;
    m_toolId = other.m_toolId;
    for (unsigned int item : other.m_items) {
        // A 0 ends the list, so {5, 0, 7} passes on only 5. GetToolsInfoItem likewise answers 0
        // for a position outside the list.
        if (item == 0)
            break;
        m_items.push_back(item);
    }
    return *this;
}

int CVToolsInfoData::AddToolsInfoItem(unsigned int id)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    m_items.push_back(id);
    return 2;
}

int CVToolsInfoData::GetToolsInfoItemCount() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_items.size());
}

unsigned int CVToolsInfoData::GetToolsInfoItem(int position) const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return position >= 0 && position < static_cast<int>(m_items.size()) ? m_items[static_cast<size_t>(position)] : 0;
}

int CVToolsInfoData::UnInitialize()
{
    const std::lock_guard<std::mutex> guard(m_lock);
    m_items.clear();
    return 2;
}

bool CVToolsInfoData::IsReference(unsigned int parameter)
{
    return (parameter >= 180 && parameter <= 187) || (parameter >= 45021 && parameter <= 45026);
}

// A held tool is not switched off without force (a non-zero extra).
int CVToolsInfoData::SetState(void* value, void* extra)
{
    const int state = *static_cast<const int*>(value);
    const int force = extra != nullptr ? *static_cast<const int*>(extra) : 0;
    // With one hold, state 0 is refused but state 1 still gets through. An unchanged state also
    // returns 0, which spares observers a repeated notice.
    if ((force == 0 && state == 0 && m_holdCount > 0) || state == m_state)
        return 0;
    m_state = state;
    return 1;
}

int CVToolsInfoData::SetParamInfo(std::uint64_t id, void* value, void* extra)
{
    const unsigned int parameter = static_cast<unsigned int>(id & 0xFFFF);
    if (IsReference(parameter)) {
        // All reference numbers share this one pointer, so the last one set wins. Only the address
        // is kept; the caller still owns the object and must keep it alive while it can be read
        // back.
        m_reference = value;
        if (extra != nullptr)
            m_referenceInt = *static_cast<const int*>(extra);
        Notify(id);
        return 2;
    }
    // These parameters read an int through value, so null is turned away before the cast. The
    // notice-only ones accept null.
    const bool needsValue = parameter == kToolState || parameter == kSelectedTool || parameter == kHold ||
                            parameter == kAdvancedDialog || parameter == kBasicSegmentEnable ||
                            parameter == kMorphologyCount;
    if (needsValue && value == nullptr)
        return 0;
    const int number = needsValue ? *static_cast<const int*>(value) : 0;
    switch (parameter) {
    case kToolState:
        if (SetState(value, extra) != 0)
            Notify(id);
        return 2;
    case kSelectedTool:
        m_pair[0] = number;
        // Without an extra the second number keeps its earlier value, -1 at the start.
        m_pair[1] = extra != nullptr ? *static_cast<const int*>(extra) : m_pair[1];
        break;
    case kHold:
        if (number != 0)
            ++m_holdCount;
        else if (m_holdCount > 0)
            --m_holdCount;
        return 2;
    case kAdvancedDialog:
        m_valueB = number;
        break;
    case kBasicSegmentEnable:
        m_valueA = number;
        break;
    case kMorphologyCount:
        // Out-of-range counts are pulled in: 0 becomes 1 and 9 becomes 5.
        m_level = std::clamp(number, 1, 5);
        break;
    case kNewVolume:
    case kAdvancedDialogClosed:
    case kNoticeOnly:
        break;
    default:
        return 0;
    }
    Notify(id);
    return 2;
}

int CVToolsInfoData::GetParamInfo(std::uint64_t id, void* out, void* out2)
{
    if ((id >> 32) != 0 || out == nullptr)
        return 0;
    const unsigned int parameter = static_cast<unsigned int>(id);
    auto put = [out](int value) { *static_cast<int*>(out) = value; };
    // For a reference, out must have room for a pointer; the other parameters write an int.
    if (IsReference(parameter)) {
        *static_cast<void**>(out) = m_reference;
        if (out2 != nullptr)
            *static_cast<int*>(out2) = m_referenceInt;
        return 2;
    }
    switch (parameter) {
    case kToolState:
        put(m_state);
        return 2;
    case kSelectedTool:
        put(m_pair[0]);
        if (out2 != nullptr)
            *static_cast<int*>(out2) = m_pair[1];
        return 2;
    case kAdvancedDialog:
        put(m_valueB);
        return 2;
    case kBasicSegmentEnable:
        put(m_valueA);
        return 2;
    case kMorphologyCount:
        put(m_level);
        return 2;
    default:
        return 0;
    }
}
