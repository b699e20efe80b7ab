// The scout lines of a 2D view: where the slices of the series browsed elsewhere cut the image
// of this cell, and the slice nearest to the browsed one when the two series are parallel.
#pragma once

#include "api/framework/ScoutRecords.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CDC;
class CPen;
class CV2DParamSet;
class CVDataFrameInfo;
class CVDataSeriesInfo;
class CVDataUnit;
class CVSubject;
class CWnd;
class IVScoutManager;

class CVUIScoutLine : public CVUIComponent {
public:
    // The geometry of the image a cell shows: the first pixel's centre, the unit row and column
    // directions, the image size, the view's pixel spacing (10800) and the frame's own one.
    struct CellImage {
        CVVect4D position;
        CVVect4D axisX;
        CVVect4D axisY;
        int columns = 0;
        int rows = 0;
        double viewSpacing[2] = {1.0, 1.0};
        double frameSpacing[2] = {1.0, 1.0};
    };
    // The cosine from which two slices count as parallel (about 20 degrees).
    static constexpr double kParallel = 0.939;

    CVUIScoutLine();
    ~CVUIScoutLine() override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int GetImageGeometry(int index, CVVect4D& position, CVVect4D axes[2]);
    int GetCellImageGeometry(CVVect4D& position, CVVect4D axes[2]);
    void GetCellImageCorners(CVVect4D corners[4], CVVect4D& normal);
    CVVect4D PatientToImage(const CVVect4D& point, int index);
    int IsSameFrameOfReference(CVDataUnit* own, CVDataUnit* source);
    void LoadScoutSource(CVDataUnit* source);
    int UpdateFromSourceImage(CVDataUnit* source, int index);
    int UpdateFirstLastLines();
    void RefreshActive();

    // The corners of the image in patient space, edges 0-1, 1-2, 2-3, 3-0, and its normal.
    static void ImageCorners(const CellImage& image, CVVect4D corners[4], CVVect4D& normal);
    // Image column and row of a patient point, from the frame's own spacing; 0 for a frame
    // whose axes span no plane.
    static int PatientToImage(const CellImage& image, const CVVect4D& point, double& column, double& row);
    // 2 and the two patient points where the record's plane cuts the image rectangle; 0 when it
    // cuts no edge in two points, or (with the orientation test) lies near parallel to it.
    static int CutImage(const CellImage& image, const _SCOUT_INFO& record, bool orientationTest, CVVect4D ends[2]);
    // Whether two series' frames of reference count as one. With the host's switch on both
    // series must exist and their UIDs be equal; with it off a missing UID is admitted too,
    // but two different UIDs never count as one.
    // The frame-of-reference UID of a series' images.
    static CString FrameOfReferenceOf(CVDataSeriesInfo* series);
    static int FramesOfReferenceMatch(int required, const CVDataSeriesInfo* own, const CVDataSeriesInfo* source);
    // The first and last slice among those crossing the normal (lowest and highest instance
    // number); the indices stay as given when none crosses.
    static void FindFirstLast(const std::vector<_SCOUT_INFO>& records, const CVVect4D& normal, int& first, int& last);

    // The own image nearest to the source frame's centre (moved by the offset), among those
    // parallel to it and nearer than the source's slice thickness; -1 for none.
    static int NearestParallelSlice(CVDataUnit* own, CVDataFrameInfo* source, const CVVect4D& offset);

    // What the component holds, for the view's tests.
    int IsActive() const { return m_bActive; }
    int IsCrossing() const { return m_bCrossing; }
    int GetCurrentIndex() const { return m_nCurrentIndex; }
    int GetFirstIndex() const { return m_nFirstIndex; }
    int GetLastIndex() const { return m_nLastIndex; }
    int GetRecordCount();

private:
    CV2DParamSet* ParamSet();
    CVDataUnit* DataUnit();
    CWnd* ViewWindow();
    int CellNumber();
    int CellImageIndex();
    int CellImageOf(CellImage& image);
    int LayoutAnswer(unsigned int query);
    CVDataSeriesInfo* SourceSeriesAtGroup(CVDataUnit* source, IVScoutManager* scouts);
    void FillRecords(CVDataUnit* source);
    void ClearRecords(bool deactivate);
    int ReportCurrentImage(bool afterSourceChange);
    // The record's line on the cell, its shadow first; false when it draws nothing.
    bool DrawRecord(CDC* dc, const CellImage& image, int index, const _SCOUT_INFO& record, bool orientationTest,
                    CPen* pen, CPen* shadow);
    // The planes 3D views of other monitors published, on an image of their frame of reference.
    int DrawViewPlanes(CDC* dc);
    int DrawGroups(CDC* dc, const CellImage& image, int index, IVScoutManager* scouts, CPen* grey, CPen* yellow,
                   CPen* shadow);

    std::vector<_SCOUT_INFO> m_arrScoutInfo;
    CString m_strExcludedSeriesUID;
    int m_nOwnerMonitor = -1;
    int m_nCurrentIndex = -1;
    int m_nFirstIndex = -1;
    int m_nLastIndex = -1;
    int m_bSourceFromFrame = 0;
    int m_bCrossing = 0;
    int m_bActive = 0;
    int m_bAutoSync = 0;
    int m_bScoutLineOn = 0;
    int m_bAllLines = 0;
    int m_bFocusImage = 0;
    std::recursive_mutex m_csLock;
};
