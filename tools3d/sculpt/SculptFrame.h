// What every sculpt tool shares: the view it lives on and the viewer objects it reaches
// through it, the tool-attribute test, the cursor, the reset request, the parameters read from
// the view, taking points into the volume and back, and the surface search of a view point.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VVect4D.h"

#include <cstdint>
#include <functional>

class CPtrArray;
class CVComposite;
class CVCoordinateConverter;
class CVDataUnit;
class CVMatrix4D;
class CVParameter;
class CVView;
class IVRelationManager;
class IVSculptManager;

namespace sculpt {
// Mouse flags and the key the tools answer.
constexpr unsigned int kLeft = 0x1;
constexpr unsigned int kRight = 0x2;
constexpr unsigned int kEscape = 27;
// Notification numbers the tools act on.
constexpr unsigned int kNotifyEleven = 11;
constexpr unsigned int kNotifyReset = 10057;
constexpr unsigned int kNotifyResetRequest = 45009;
// Cursors of this library.
constexpr unsigned short kCursorPoint = 317;
constexpr unsigned short kCursorOver = 319;
constexpr unsigned short kCursorInsert = 325;
constexpr unsigned short kCursorCurve = 342;
constexpr unsigned short kCursorInside = 341;
constexpr unsigned short kCursorCircle = 343;
constexpr unsigned short kCursorDrawing = 344;
constexpr unsigned short kCursorSquare = 345;
} // namespace sculpt

class GORVANE_EXPORT CVSculptFrame {
public:
    // What a notification asks of a tool.
    enum class Notice { Ignored, Reproject, ResetTool, ToolGroup, ResetRequest, Eleven };

    CVSculptFrame(CVView* view, CVComposite* tool, unsigned int attribute);

    CVView* View() const { return m_view; }
    // The view at the root of the tool's tree, else the tool's own view.
    CVView* RootView() const;
    int ViewRelationId() const;
    static IVRelationManager* Relations();
    static IVSculptManager* SculptManager();
    // The viewing parameter of the tool's view (relation query 9); null when missing.
    CVParameter* ViewParameter() const;
    // The data unit of the view's relation (relation query 10); null when missing.
    CVDataUnit* DataUnit() const;
    // The converter of the view's volume data; null when it or a service on the way is missing.
    CVCoordinateConverter* Converter() const;

    // 1 when the current tool of the root view's state group is this tool's attribute.
    int IsValidToolAttribute() const;
    // Sets the root view's cursor flag and shows the cursor in the root view's window.
    void ChangeCursor(unsigned short cursor) const;
    // 1 when the root view's parameter asks the root view to reset; -1 without a parameter.
    int ResetRequested() const;
    Notice Classify(std::uint64_t packedId) const;

    // What a tool does for the notices every tool handles alike.
    struct Actions {
        std::function<int()> isShown;
        std::function<void(int)> show;
        std::function<void()> reset;
        std::function<int()> reproject; // 1 when the outline was put back on its anchor
        bool reprojectBeforeShow = false;
        // The line and region tools put their outline back whether shown or not.
        bool reprojectWhenHidden = false;
        // Run instead, when set, before a tool notice shows the tool.
        std::function<void()> beforeShow;
        // The line and region tools: notice 11 also shows or hides the tool by its attribute.
        bool elevenFollowsAttribute = false;
    };
    // The tool's answer to a notification.
    int Update(std::uint64_t packedId, const Actions& actions) const;

    // Builds the surface points under the wait cursor and hands them to the sculpt manager;
    // no points, no call. 1 when the manager was called.
    int Excavate(IVSculptManager* manager, CPtrArray& points, const std::function<int()>& build) const;
    // Deletes the CVVect4D points the array owns and empties it.
    static void ClearPoints(CPtrArray& points);

    int ReadMatrix(CVMatrix4D& toView) const;
    // The zoom of the view: 1.0 unless the parameter says otherwise.
    double ReadZoom() const;
    // The front (least W) of the viewing volume; 0 unless the parameter says otherwise.
    double ReadFrontDepth(int index) const;
    // The point of a homogeneous one (w = 1 kept as it is).
    static CVVect4D Dehomogenised(const CVVect4D& v);
    // The view point (x, y, z) in the volume (NVS); false without the matrix.
    bool ToVolume(double x, double y, double z, CVVect4D& out) const;
    // The volume point in view pixels; false without the matrix.
    bool ToView(const CVVect4D& volume, CVVect4D& out) const;
    // The points of a line on the view (a CVCurve or CVFreehandLine) taken into the volume, or of
    // an anchored line back onto the view; 0, leaving `out` as it was, without the matrix.
    template <class Line>
    int LineToVolume(const Line& line, Line& out) const { return MapLine(line, out, true); }
    template <class Line>
    int LineToView(const Line& anchor, Line& out) const { return MapLine(anchor, out, false); }
    // The anchored line back on the view, resampled a pixel apart.
    template <class Line>
    int ReprojectLine(const Line& anchor, Line& out) const
    {
        if (!LineToView(anchor, out))
            return 0;
        out.MakeSamplePoint(1.0);
        return 1;
    }
    // The cursor of a spline tool by the curve's mode (1 drawing, 2 and 3 finished) and hit
    // part (2 centre, 3 control point, 4 on the line); with none of those, 341 when `ready`.
    void ChangeCurveCursor(int mode, int hit, bool ready) const;
    // The surface under the view point in RVS: the volume object's first surface point along the
    // ray, else the point on the front plane of the viewing volume. With `nearOnly` a surface
    // point is taken only when it projects back within 2 pixels. False when a service is missing.
    bool FindSurface(double x, double y, bool nearOnly, CVVect4D& out) const;

private:
    int ComponentId() const;
    template <class Line>
    int MapLine(const Line& from, Line& out, bool toVolume) const
    {
        Line mapped;
        for (int i = 0; i < from.GetNumPoint(); ++i) {
            const auto p = from.GetPointAt(i);
            CVVect4D q;
            if (!(toVolume ? ToVolume(p.x, p.y, p.z, q) : ToView(CVVect4D(p.x, p.y, p.z), q)))
                return 0;
            mapped.AddPoint(q.x, q.y, q.z);
        }
        out = mapped;
        return 1;
    }

    CVView* m_view;
    CVComposite* m_tool;
    unsigned int m_attribute;
};
