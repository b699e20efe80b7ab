// The line profile: a straight line over a 2D image sampled once per image pixel of its length,
// with the samples' minimum, maximum and mean, their bar graph in the profile dialog and their
// export as CSV. Its ends carry triangles whose tips sit on the line's ends.
#pragma once

#include "Fendrix/AnnotateMenuIds.h"
#include "Fendrix/FendrixExport.h"
#include "Fendrix/MeasureGraph.h"
#include "Fendrix/VROIStatistics.h"
#include "Fendrix/VUIMeasureTool.h"

#include <memory>
#include <vector>

class IVParameter;

class FENDRIX_EXPORT CVUIMeasureProfile : public CVUIMeasureTool {
public:
    static constexpr int kHitStart = 5, kHitEnd = 6, kHitLine = 7;
    static constexpr int kOutside = -1024;
    static constexpr UINT kMenuViewInfo = 40006, kMenuExport = annotatemenu::kAreaExportToCsv;

    // One sample: the value, its display level, and whether it lay outside the image.
    struct Sample {
        int value = 0;
        int level = 0;
        bool outside = false;
    };
    struct Statistics {
        int minimum = 0;
        int maximum = 0;
        int mean = 0;
        int counted = 0;
    };

    CVUIMeasureProfile(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureProfile() override;

    void UpdateAnnotateValue() override;

    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // The dialog's pointer over its graph: 1 with the sample's value, 0 (no mark) otherwise.
    int SelectPoint(int index, int* value);

    // The samples of a line between image points: one per pixel of length (at least one),
    // truncated steps along the unit direction, -1024 outside; levels through the display table.
    // wholeSteps: trunc(length) samples (a reslice's), else one per started pixel of length.
    static std::vector<Sample> SampleLine(const CVROIStatistics::Pixels& pixels, const CVROIStatistics::Table& table,
                                          const Point& start, const Point& end, bool wholeSteps = false);
    // Minimum, maximum and truncated mean of the samples inside the image; all 0 without one.
    static Statistics StatisticsOf(const std::vector<Sample>& samples);
    // The export's text ("\n" line ends): title, figures, then one row per sample from 0.
    static CString ProfileCSV(const CString& distance, const CString& start, const CString& end,
                              const Statistics& stats, const std::vector<Sample>& samples);
    // The end triangles' corners (tip first) for the end p of a line to q; false when they are
    // less than a pixel apart.
    static bool TriangleAt(const Point& p, const Point& q, double size, POINT corners[3]);

    const std::vector<Sample>& GetSamples() const { return m_samples; }
    const Statistics& GetStatistics() const { return m_stats; }
    const CString& GetDistanceText() const { return m_distance; }
    const CString& GetStartText() const { return m_startText; }
    const CString& GetEndText() const { return m_endText; }
    int GetSelectedSample() const { return m_selected; }

    // Recomputes the samples and texts; with showDialog the profile dialog shows them.
    void CalculateProfile(int showDialog);
    // Asks for a file and writes the CSV: 2 written, 0 cancelled, -1 failed.
    int ExportProfile();

protected:
    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                               int status) override;
    bool ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text) override;
    int SelectionCode(int hit) const override;
    CString MeasureText() override { return m_distance; }
    void DrawByStatus(CDC* dc) override;
    int BeginCreate(const POINT& point) override;
    int MoveWhileCreating(unsigned int flags, const POINT& point) override;
    int ReleaseWhileCreating(const POINT& point) override;
    int EditDrag(const POINT& point) override;
    // The dialog over the current figures; a test host answers it.
    virtual void ShowDialog();

private:
    // The samples of the reslice a "MPR" view shows, between the window ends mapped by its slice
    // matrix; false without the view's slice.
    bool SampleSlice(IVParameter* params, int index);
    CString DistanceText(const Point& start, const Point& end, int& result);
    int ShowMenu();
    void DrawProfileLine(CDC* dc);
    void DrawTriangles(CDC* dc, int offset, COLORREF colour);
    void DrawSelectedSample(CDC* dc);

    int m_rightX = -1;
    int m_rightY = -1;
    CString m_distance;
    CString m_startText;
    CString m_endText;
    int m_selected = -1;
    int m_measureResult = 0;
    std::vector<Sample> m_samples;
    Statistics m_stats;
};
