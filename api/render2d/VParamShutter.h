// The display shutter of a 2D view, owned by its view parameter: an ellipse, a rectangle or a
// polyline in image pixels, at most one of them on, with the bounds of the one that is on. It
// is kept in the parameter stream, in XML, in the archive's annotation text as the "SD"
// record and in presentation states; the bounds (31099) fit the view.
#pragma once

#include "api/framework/VFreehandLine.h"
#include "api/framework/VParameter.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Types.h"

class CVDataFrameInfo;
class CVDataInstanceInfo;
class CVParam2D;
class CVPresentationStateAgent;
class CXGSPSInfo;

class CORBANT_EXPORT CVParamShutter : public CVParameter {
public:
    explicit CVParamShutter(CVParam2D* owner) : m_owner(owner) {}
    CVParamShutter(const CVParamShutter& other);
    CVParamShutter& operator=(const CVParamShutter& other);
    ~CVParamShutter() override;

    // 31090 and 31092: the ellipse or the rectangle in view coordinates, the flag in extra;
    // 31094: the polyline in view coordinates (a CVFreehandLine), the flag in extra;
    // 31099: the bounds.
    int GetParam(std::uint64_t id, void* value, void* extra) override;
    // 31090, 31092 and 31094 set a shape from view coordinates (refused below 3 pixels),
    // 31091, 31093 and 31095 switch one off.
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    // The flags, both rectangles and the bounds become 0; the polyline is kept.
    int Reset(int flag) override;
    int Refresh() override;
    IVParameter* Duplicate() override;
    int RemoveGSPSInfo() { return 2; }

    // The stream elements 5807 ... 5808; LoadParam answers the tag after them.
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(CVPresentationStateAgent* agent) override;
    // The XML child elements of the node (an IXMLDOMNodePtr*); 0 for a null node.
    int SaveParam(void* node) override;
    int LoadParam(void* node) override;

    // Reads the shutter record of an annotation text: 2, or 0 when the text holds none or a
    // record that cannot be read (the bounds are cleared either way). A text shorter than
    // kShortestRecordText holds none and only clears the bounds.
    static constexpr int kShortestRecordText = 28;
    int PrepareCLOBDataProcessing(const CString& text);
    // Writes the shutter as the instance's shutter record ("SDREMOVE" when none is on).
    int UpdatePSToData(CVDataInstanceInfo* instance, CVDataFrameInfo* frame);
    // The record as the annotation text keeps it.
    CString FormatRecord() const;
    // The shutter as the display-shutter values of a presentation-state record.
    int SaveAsGSPS(CXGSPSInfo* record);

private:
    void CopyFrom(const CVParamShutter& other);
    int SetShape(unsigned int id, const RECT* viewRect);
    int SetPolyline(const CVFreehandLine* viewLine);
    int GetPolyline(CVFreehandLine* viewLine, int* flag);
    int ReadShapeRecord(const CString& record, int type);
    int ReadPolylineRecord(const CString& record);
    void AppendTruncated(int x, int y);

    CVParam2D* m_owner;
    int m_ellipseOn = 0;
    int m_ellipse[4] = {0, 0, 0, 0};
    int m_rectangleOn = 0;
    int m_rectangle[4] = {0, 0, 0, 0};
    int m_polylineOn = 0;
    CVFreehandLine m_polyline;
    RECT m_bounds = {0, 0, 0, 0};
};
