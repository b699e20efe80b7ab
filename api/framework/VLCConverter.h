// The two matrices that take a position in a volume or image to a view window: the
// intermediate matrix (volume to image plane) and the viewport matrix (image plane to
// window). Both start as the identity.
#pragma once

#include "api/framework/VMatrix4D.h"
#include "api/host/CorbantExport.h"

class CORBANT_EXPORT CVLCConverter {
public:
    CVLCConverter() = default;
    CVLCConverter(const CVLCConverter& other) = default;
    CVLCConverter& operator=(const CVLCConverter& other) = default;
    virtual ~CVLCConverter() = default;

    virtual CVMatrix4D GetIntermediateMatrix() { return m_intermediate; }
    virtual CVMatrix4D GetViewportMatrix() { return m_viewport; }
    // Viewport x intermediate.
    virtual CVMatrix4D GetVolToImgMatrix() { return m_viewport * m_intermediate; }
    virtual void Calculate() {}

protected:
    CVMatrix4D m_intermediate;
    CVMatrix4D m_viewport;
};
