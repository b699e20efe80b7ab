// The frames of one row of a data unit. Most rows hold one frame, which is kept in the row
// itself: a series of thousands of images then takes no allocation per row for its frames.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

class CVDataFrameInfo;

class CVDataUnitRow {
public:
    using value_type = CVDataFrameInfo*;
    using const_iterator = CVDataFrameInfo* const*;

    CVDataUnitRow() = default;
    CVDataUnitRow(std::size_t count, CVDataFrameInfo* frame)
    {
        for (std::size_t i = 0; i < count; ++i)
            push_back(frame);
    }
    CVDataUnitRow(std::initializer_list<CVDataFrameInfo*> frames)
    {
        for (CVDataFrameInfo* frame : frames)
            push_back(frame);
    }

    void push_back(CVDataFrameInfo* frame)
    {
        if (!m_hasOne) {
            m_one = frame;
            m_hasOne = true;
            return;
        }
        if (m_many.empty())
            m_many.push_back(m_one);
        m_many.push_back(frame);
    }
    std::size_t size() const { return m_many.empty() ? (m_hasOne ? 1 : 0) : m_many.size(); }
    bool empty() const { return !m_hasOne; }
    CVDataFrameInfo* front() const { return *begin(); }
    CVDataFrameInfo* operator[](std::size_t index) const { return begin()[index]; }
    const_iterator begin() const { return m_many.empty() ? &m_one : m_many.data(); }
    const_iterator end() const { return begin() + size(); }

private:
    CVDataFrameInfo* m_one = nullptr;
    std::vector<CVDataFrameInfo*> m_many;  // every frame, once there are two
    bool m_hasOne = false;
};
