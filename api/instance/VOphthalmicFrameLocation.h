// Where an ophthalmic tomography frame was taken: the scout image and frames it lies on and
// the points of the section on that image.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/instance/VImageSOPInstanceReference.h"
#include "base/Types.h"

#include <vector>

enum IMAGE_ORIENTATION {
    IMAGE_ORIENTATION_NONE = 0,
    IMAGE_ORIENTATION_LINEAR = 1,
    IMAGE_ORIENTATION_NONLINEAR = 2,
    IMAGE_ORIENTATION_TRANSVERSE = 3,
};

class CORBANT_EXPORT CVOphthalmicFrameLocation {
public:
    const CVImageSOPInstanceReference& GetImageSOPInstanceReference() const { return m_image; }
    CVImageSOPInstanceReference& GetImageSOPInstanceReference() { return m_image; }
    void SetImageSOPInstanceReference(const CVImageSOPInstanceReference& image) { m_image = image; }
    // Points of the section: x the column, y the row.
    const std::vector<POINT>& GetReferenceCoordinates() const { return m_coordinates; }
    void AddReferenceCoordinate(POINT point) { m_coordinates.push_back(point); }
    void AddReferenceCoordinate(int row, int column) { m_coordinates.push_back(POINT{column, row}); }
    float GetDepthOfTransverseImage() const { return m_fDepth; }
    void SetDepthOfTransverseImage(float depth) { m_fDepth = depth; }
    IMAGE_ORIENTATION GetImageOrientation() const { return m_orientation; }
    // Only 1, 2 and 3 are taken (1); anything else is refused (0) and the orientation stays.
    int SetImageOrientation(int orientation);
    // The seven "Ophthalmic Frame Location - ..." lines.
    CString PrintValue() const;

private:
    CVImageSOPInstanceReference m_image;
    std::vector<POINT> m_coordinates;
    float m_fDepth = -1.0f;
    IMAGE_ORIENTATION m_orientation = IMAGE_ORIENTATION_NONE;
};
