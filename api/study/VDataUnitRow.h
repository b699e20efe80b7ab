// The frames of one row of a data unit. Most rows hold one frame, which is kept in the row
// itself: a series of thousands of images then takes no allocation per row for its frames.
// A row built from an instance also keeps that instance (its first frame's parent), so that
// sorting thousands of rows reads each instance's keys without first reading its frame.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

class CVDataFrameInfo;
class CVDataInstanceInfo;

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
    // A frame of parent (the instance that holds it), whose image number is number now; the
    // first frame's parent and number are kept.
    void push_back(CVDataFrameInfo* frame, CVDataInstanceInfo* parent, int number)
    {
        if (!m_hasOne) {
            m_firstParent = parent;
            m_firstNumber = number;
        }
        push_back(frame);
    }
    // The parent of the first frame where the row was given it; null otherwise.
    CVDataInstanceInfo* firstParent() const { return m_firstParent; }
    // Its image number as it was when the row was built: it may have changed since.
    int firstNumberWhenBuilt() const { return m_firstNumber; }
    std::size_t size() const { return m_many.empty() ? (m_hasOne ? 1 : 0) : m_many.size(); }
    bool empty() const { return !m_hasOne; }
    CVDataFrameInfo* front() const { return *begin(); }
    CVDataFrameInfo* operator[](std::size_t index) const { return begin()[index]; }
    const_iterator begin() const { return m_many.empty() ? &m_one : m_many.data(); }
    const_iterator end() const { return begin() + size(); }

private:
    CVDataFrameInfo* m_one = nullptr;
    CVDataInstanceInfo* m_firstParent = nullptr;
    std::vector<CVDataFrameInfo*> m_many;  // every frame, once there are two
    bool m_hasOne = false;
    int m_firstNumber = 0;
};
