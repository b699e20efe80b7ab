// The "Series" drop-down of a virtual monitor toolbar: the series of the monitor's study, the
// shown one checked; a click shows that series, and the toolbar's step keys move through them.
#pragma once

#include "viewer/toolbox/VDlgVMToolbarListBase.h"

class CVDataStudyInfo;

class HALVEX_EXPORT CVDlgVMToolbarSeriesList : public CVDlgVMToolbarListBase {
public:
    explicit CVDlgVMToolbarSeriesList(CVVirtualMonitor* owner) : CVDlgVMToolbarListBase(owner) {}

    // What the monitor shows: 0 one series, 1 the whole study, 2 a chosen set of series.
    static int DisplayModeOf(CVVirtualMonitor* monitor);

    // One row per series of the study in its order; nothing without a study or a key.
    void FillSeries(CVDataStudyInfo* study, const CString& studyKey);
    // Checks the rows the monitor shows and sets the caption.
    void MarkSeries(const CString& seriesUID);
    // The next (non-zero) or previous series becomes the only checked row and is shown.
    void StepSeries(int forward);
    // What the "Series" button shows: the 1-based row of a single series, "A" or "S".
    CString GetCurrentText() const { return m_strCaption; }

protected:
    std::vector<Column> Columns() const override;
    void ApplySelection() override;

private:
    void UpdateCaption();

    CString m_strCaption;
};
