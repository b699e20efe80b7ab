// The record of one frame of an instance: its index in the instance and its position in
// patient space.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/VPoint3D.h"

class CORBANT_EXPORT CVDataFrameInfo {
public:
    // The frame number is 1-based and starts as the index + 1.
    explicit CVDataFrameInfo(int frameIndex) : m_nFrameIndex(frameIndex), m_nFrameNumber(frameIndex + 1) {}
    CVDataFrameInfo(int frameIndex, int frameNumber) : m_nFrameIndex(frameIndex), m_nFrameNumber(frameNumber) {}
    virtual ~CVDataFrameInfo() = default;

    int GetFrameIndex() const { return m_nFrameIndex; }
    int GetFrameNumber() const { return m_nFrameNumber; }
    // 4 marks the frame as a key image.
    void SetKOState(int state) { m_nKOState = state; }
    int GetKOState() const { return m_nKOState; }
    // The frame's Image Position (Patient) in millimetres; (0, 0, 0) when it has none.
    void Get3DPosition(CVPoint3D<double>* position) const;
    void Set3DPosition(const CVPoint3D<double>& position) { m_position = position; }

private:
    int m_nFrameIndex;
    int m_nFrameNumber;
    int m_nKOState = 0;
    CVPoint3D<double> m_position;
};
