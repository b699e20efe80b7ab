// The display shutter of a 2D view, owned by its view parameter: an ellipse, a rectangle or a
// polyline in image pixels, at most one of them on, with the bounds of the one that is on. It
// is kept in the archive's annotation text as the "SD" record; the bounds (31099) fit the view.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/VParameter.h"
#include "api/framework/VPoint3D.h"
#include "base/CString.h"
#include "base/Types.h"

#include <vector>

class CVDataFrameInfo;
class CVDataInstanceInfo;
class CVParam2D;

class CORBANT_EXPORT CVParamShutter : public CVParameter {
public:
    explicit CVParamShutter(CVParam2D* owner) : m_owner(owner) {}

    // 31090 and 31092 (the ellipse and the rectangle in view coordinates, with the flag in
    // extra) and 31099 (the bounds).
    int GetParam(std::uint64_t id, void* value, void* extra) override;
    // 31090 and 31092 set the ellipse or the rectangle from view coordinates (refused below 3
    // pixels), 31091, 31093 and 31095 switch a shape off.
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    // The flags, both rectangles and the bounds become 0; the polyline is kept.
    int Reset(int flag) override;
    IVParameter* Duplicate() override;
    int RemoveGSPSInfo() { return 2; }
    // Reads the shutter record of an annotation text: 2, or 0 when the text holds none (the
    // bounds are cleared either way).
    int PrepareCLOBDataProcessing(const CString& text);
    // Writes the shutter as the instance's shutter record ("SDREMOVE" when none is on).
    int UpdatePSToData(CVDataInstanceInfo* instance, CVDataFrameInfo* frame);
    // The record as the annotation text keeps it.
    CString FormatRecord() const;

private:
    int SetShape(unsigned int id, const RECT* viewRect);
    void ReadCorners(const CString& record, int corners[4]) const;

    CVParam2D* m_owner;
    int m_ellipseOn = 0;
    int m_ellipse[4] = {0, 0, 0, 0};
    int m_rectangleOn = 0;
    int m_rectangle[4] = {0, 0, 0, 0};
    int m_polylineOn = 0;
    std::vector<CVPoint3D<double>> m_polyline;
    RECT m_bounds = {0, 0, 0, 0};
};
