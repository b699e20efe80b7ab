// The record of one frame of an instance: its index in the instance and its position in
// patient space.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/VPoint3D.h"

class CORBANT_EXPORT CVDataFrameInfo {
public:
    explicit CVDataFrameInfo(int frameIndex) : m_nFrameIndex(frameIndex) {}
    virtual ~CVDataFrameInfo() = default;

    int GetFrameIndex() const { return m_nFrameIndex; }
    // The frame's Image Position (Patient) in millimetres; (0, 0, 0) when it has none.
    void Get3DPosition(CVPoint3D<double>* position) const;
    void Set3DPosition(const CVPoint3D<double>& position) { m_position = position; }

private:
    int m_nFrameIndex;
    CVPoint3D<double> m_position;
};
