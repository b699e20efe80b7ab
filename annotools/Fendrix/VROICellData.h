// What an area measurement reads of the cell it is drawn on: the shown frame's stored pixels
// lent by the view, the frame's instance and rescale, and the study, series and instance keys
// under which the time-intensity-curve manager files the region.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VROIStatistics.h"
#include "base/CString.h"

class CVDataInstanceInfo;
class CVUIAnnotateManager;
class CVView;
class IVParameter;

class FENDRIX_EXPORT CVROICellData {
public:
    CVROICellData(CVView* root, CVUIAnnotateManager* manager);
    // A cell of the view read at a given image index, for components outside the annotation
    // manager.
    CVROICellData(CVView* root, int imageIndex);

    // A frame's stored pixels lent by the view (10441) and given back (10442) on destruction.
    class FENDRIX_EXPORT Lent {
    public:
        Lent(IVParameter* params, int index);
        ~Lent();
        Lent(const Lent&) = delete;
        Lent& operator=(const Lent&) = delete;
        CVROIStatistics::Pixels pixels;
        CVROIStatistics::Table table;

    private:
        IVParameter* m_params;
        int m_index;
    };

    // The wait cursor for a scan's life.
    class FENDRIX_EXPORT WaitCursor {
    public:
        WaitCursor();
        ~WaitCursor();
        WaitCursor(const WaitCursor&) = delete;
        WaitCursor& operator=(const WaitCursor&) = delete;
    };

    static bool IsFlatUnitName(const CString& unit);

    // The view's function-unit name, empty without a view.
    CString UnitName() const;
    IVParameter* Parameters() const;
    // The instance of the shown frame and its per-image index; null without one.
    CVDataInstanceInfo* Instance(int* index = nullptr) const;
    // Whether the view's 16-bit samples of that frame are read signed.
    int SamplesSigned(int index, CVDataInstanceInfo* instance) const;
    // The rescale the lent samples carry (frames kept computed), for the export's stored values.
    void TakeStoredRescale(CVROIStatistics::Pixels& pixels, int index, CVDataInstanceInfo* instance) const;
    // Rescales the statistics as the image shows them (frames kept as stored, rescaled at display).
    void RescaleAsShown(CVROIStatistics& stats, int index, CVDataInstanceInfo* instance) const;

    CString StudyKey() const;
    CString SeriesKey() const;
    CString InstanceKey() const;
    int IsCombine() const;
    int IsSelectedCombine() const;
    CString TICKey() const;

private:
    int ImageIndex() const;

    CVView* m_root;
    CVUIAnnotateManager* m_manager;
    int m_imageIndex = -1;
};
