// A statement's parameters as a caller appends them before running it.
#pragma once

#include "base/Variant.h"

#include <string>
#include <vector>

namespace db {

enum ParameterDirection { kParamUnknown = 0, kParamInput = 1, kParamOutput = 2, kParamInputOutput = 3, kParamReturn = 4 };

struct Parameter {
    std::wstring name;
    int type = 0;
    int direction = kParamInput;
    long size = 0;
    _variant_t value;
};

// The appended parameters, first to last. Cleared parameters keep their slots, so that a
// command filled again and again (one bound insert after the other) keeps its names' storage.
class Command {
public:
    Parameter& Append()
    {
        if (m_count == m_slots.size())
            m_slots.emplace_back();
        return m_slots[m_count++];
    }
    void Clear()
    {
        for (size_t i = 0; i < m_count; ++i)
            m_slots[i].value.Clear();
        m_count = 0;
    }
    size_t size() const { return m_count; }
    Parameter& operator[](size_t i) { return m_slots[i]; }
    const Parameter& operator[](size_t i) const { return m_slots[i]; }
    Parameter* begin() { return m_slots.data(); }
    Parameter* end() { return m_slots.data() + m_count; }
    const Parameter* begin() const { return m_slots.data(); }
    const Parameter* end() const { return m_slots.data() + m_count; }

private:
    std::vector<Parameter> m_slots;
    size_t m_count = 0;
};

} // namespace db
