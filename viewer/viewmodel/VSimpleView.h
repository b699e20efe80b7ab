// The simple view: one image (or a grid of images) outside the function units, with the scout
// lines of another data unit drawn on it.
#pragma once

#include "viewer/module/HalvexExport.h"
#include "viewer/viewmodel/VSimpleViewBase.h"

class CVDataFrameInfo;
class CVSimpleViewUIOPTScoutLine;
class CVSimpleViewUIScoutLine;

class HALVEX_EXPORT CVSimpleView : public CVSimpleViewBase {
public:
    enum : unsigned int { kScoutSource = 18000, kScoutCurrent = 18001 };

    explicit CVSimpleView(int index = 0);
    ~CVSimpleView() override;

    using CVSimpleViewBase::ProcessCommand;
    // 18000: the data unit whose planes the scout lines show; 18001: the highlighted plane's
    // index (data) and the OPT frame to highlight (extra, may be null).
    int ProcessCommand(UINT command, void* data, void* extra);
    int SetFrameInfo(CVDataFrameInfo* frame);
    int FitToView();

    CVSimpleViewUIScoutLine* GetScoutLine() const { return m_scout; }
    CVSimpleViewUIOPTScoutLine* GetOPTScoutLine() const { return m_optScout; }

protected:
    CVSimpleViewBase* MakeCell(int index) override { return new CVSimpleView(index); }

private:
    CVSimpleViewUIScoutLine* m_scout = nullptr;
    CVSimpleViewUIOPTScoutLine* m_optScout = nullptr;
};
