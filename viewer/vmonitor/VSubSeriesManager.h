// The dialog that lets the user pick the frame stacks a volume is built from, when a series
// holds several. For now it carries the candidates in and the chosen indices out; the list
// it shows is still to come.
#pragma once

#include "ui/Dialog.h"
#include "viewer/module/HalvexExport.h"

#include <vector>

class CVDataFrameInfo;

// One candidate stack: its frames in slice order and what they share.
struct SUBSERIES_CANDIDATE {
    std::vector<CVDataFrameInfo*> frames;
    double orientation[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    double pixelSpacing[2] = {0.0, 0.0};
    int bitsAllocated = 0;
    int columns = 0;
    int rows = 0;
    double interval = 0.0;
};

class HALVEX_EXPORT CVSubSeriesManager : public CDialog {
public:
    static constexpr UINT kTemplateId = 12001;

    CVSubSeriesManager();

    void AddCandidates(const std::vector<SUBSERIES_CANDIDATE>& candidates);
    const std::vector<SUBSERIES_CANDIDATE>& GetCandidates() const { return m_candidates; }
    // The chosen candidates, in the order chosen; read after the dialog ended with 1.
    const std::vector<int>& GetSelectedIndices() const { return m_selected; }
    // Indices outside the candidates are left out.
    void SetSelectedIndices(const std::vector<int>& indices);

private:
    std::vector<SUBSERIES_CANDIDATE> m_candidates;
    std::vector<int> m_selected;
};
