// The batch interface of a view's 3D tools: a series of images made from a 3D data set by
// stepping an MPR plane, a rendering angle, an endoscopic path or a volume of interest. A tool
// derives from its component base and from this; the base keeps the values it is given, limits
// number and intervals, places the scout picture and makes nothing.
#pragma once

#include "api/framework/VPoint3D.h"
#include "api/host/CorbantExport.h"
#include "ui/Rect.h"

#include <memory>

class CDC;
class CVDib;
class CVView;

class CORBANT_EXPORT CVUIBatch {
public:
    CVUIBatch();
    CVUIBatch(const CVUIBatch& other);
    CVUIBatch& operator=(const CVUIBatch& other);
    virtual ~CVUIBatch();

    virtual int SetBatchMPRInfo(int number, double interval, double angle)
    {
        m_nBatchNumber = number;
        m_interval = interval;
        m_angle = angle;
        return 2;
    }
    virtual int SetBatchRenderInfo(int number, double angle, int flag)
    {
        m_nBatchNumber = number;
        m_angle = angle;
        m_flag = flag;
        return 2;
    }
    virtual int SetBatchEndoInfo(int mode, int number)
    {
        m_mode = mode;
        m_nBatchNumber = number;
        return 2;
    }
    virtual int SetBatchVOIInfo(int number, double interval, int kind)
    {
        m_nBatchNumber = number;
        m_interval = interval;
        m_kind = kind;
        return 2;
    }
    virtual int SetBatchMPRModeInfo(int mode)
    {
        m_projection = mode;
        return 2;
    }
    virtual int GetBatchMPRInfo(int& number, double& interval, double& angle)
    {
        number = m_nBatchNumber;
        interval = m_interval;
        angle = m_angle;
        return 2;
    }
    virtual int GetBatchRenderInfo(int& number, double& angle)
    {
        number = m_nBatchNumber;
        angle = m_angle;
        return 2;
    }
    // flag 1 when the batch has projection modes (10301 and on).
    virtual int GetBatchMPRModeInfo(int& flag, int& mode)
    {
        flag = m_hasModes;
        mode = m_projection;
        return 2;
    }
    virtual int GetBatchEndoInfo(int& mode, int& number)
    {
        mode = m_mode;
        number = m_nBatchNumber;
        return 2;
    }
    virtual int GetBatchVOIInfo(int& number, double& interval, int& kind)
    {
        number = m_nBatchNumber;
        interval = m_interval;
        kind = m_kind;
        return 2;
    }
    virtual int ProcessMake() { return 0; }
    virtual int StopBatch() { return 0; }
    // One more image unless number x rotating interval would pass the view type's span; 1 or 0.
    virtual int IncreaseBatchNumber();
    // One fewer down to 1; 1 or 0.
    virtual int DecreaseBatchNumber();
    // Refused (0) below 1 mm; 1.
    virtual int OffsetBatchParallelInterval(double offset);
    // |interval| + offset keeping the sign; refused (0) below 1 degree or past the span; 1.
    virtual int OffsetBatchRotatingInterval(double offset);
    virtual int ResetBatch() { return 0; }
    virtual int DrawScoutImage(CDC* dc) { (void)dc; return 0; }
    // The view unit's scout picture of its current image in the scout rectangle, framed blue, or
    // red under the pointer; 2, or 0 without a picture.
    int DrawScoutImage(CDC* dc, CVView* view);
    // The picture in 32 bits, centred and panned on black of the view's size, scaled to the
    // scout rectangle; the caller's, null when there is nothing to scale.
    CVDib* ResizeScoutDib(const CVDib& picture, CSize view, CPoint pan) const;
    // Batch state 0; 0.
    virtual int HideBatchScoutUI();

    // 1 to 6 (MPR parallel, MPR, rendering, endoscopy, volume of interest, endoscopy); type 2
    // limits a rotating batch to 180 degrees, the others to 360.
    int GetBatchViewType() const { return m_nBatchViewType; }
    int GetBatchState() const { return m_nBatchState; }
    void SetBatchViewType(int type) { m_nBatchViewType = type; }
    int GetValidBatchNumber() const { return m_nValidBatchNumber; }
    void SetValidBatchNumber(int number) { m_nValidBatchNumber = number; }
    void SetHasModes(int flag) { m_hasModes = flag; }
    void SetThickness(double thickness) { m_dThickness = thickness; }
    double GetParallelInterval() const { return m_interval; }
    double GetRotatingInterval() const { return m_angle; }

    // The offset of a copy d away across a line at theta degrees, along the axis the line
    // crosses more steeply.
    static CVPoint3D<double> CalcCenterOffset(double distance, double theta);
    // Mode 1 keeps the view's aspect, any other a square; the width a multiple of 4, in the
    // scout corner (1 top left, 2 bottom left, 3 bottom right, 4 top right).
    void CalcScoutView(const CRect& view, int mode);
    // The pointer-in-scout flag from the point; 2 when it changed, else 0.
    int HitTestScoutView(CPoint point);
    // Moves the scout by -offset, kept inside the view; 2.
    int MoveScoutView(CPoint offset, const CRect& view);
    CRect GetScoutRect() const { return m_scoutRect; }
    int IsPointerInScout() const { return m_pointerInScout; }

    int m_nBatchNumber = 7;
    double m_dThickness = 0.0;

protected:
    // 0 off; the tools' own meanings for 1 to 4.
    int m_nBatchState = 0;
    int m_nBatchViewType = 1;
    int m_nValidBatchNumber = 0;
    int m_axisFlag = 1;
    int m_slabFlag = 0;
    std::unique_ptr<CVDib> m_scoutDib;
    int m_scoutCorner = 4;
    double m_scoutScale = 0.3;
    CRect m_scoutRect;
    int m_pointerInScout = 0;

private:
    double SpanOfViewType() const { return m_nBatchViewType == 2 ? 180.0 : 360.0; }

    double m_interval = 3.0;
    double m_angle = 10.0;
    int m_flag = 0;
    int m_mode = 0;
    int m_kind = 0;
    int m_projection = 10301;
    int m_hasModes = 0;
};
