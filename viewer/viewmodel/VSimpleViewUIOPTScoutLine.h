// On a fundus (scout) image in a simple view: the frame locations of the ophthalmic
// tomography frames that reference it, the current one in yellow.
#pragma once

#include "api/instance/VOPTScoutInfoRepository.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

#include <mutex>

class CDC;
class CPen;
class CVDataFrameInfo;
class CVDataUnit;
class CVOPTScoutInfo;
class CVSimpleParamSet;

// The OPT frame to highlight: SOP instance UID and frame number.
struct OPTCurrentImage {
    CString sopInstanceUID;
    int frameNumber = 0;
};

class HALVEX_EXPORT CVSimpleViewUIOPTScoutLine : public CVUIComponent {
public:
    CVSimpleViewUIOPTScoutLine();
    ~CVSimpleViewUIOPTScoutLine() override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int StartDragging(unsigned int, POINT*) override { return 0; }
    int Dragging(unsigned int, POINT*) override { return 0; }
    int EndDragging(unsigned int, POINT*) override { return 0; }
    int Wheel(unsigned int, short, CPoint) override { return 0; }
    int Update(CVSubject*, std::uint64_t) override { return 0; }

    int SetFrame(CVDataFrameInfo* frame);
    void SetDataUnit(CVDataUnit* unit);
    void SetCurrentImage(const OPTCurrentImage* current);
    void SetAllLines(int all) { m_allLines = all; }
    int HasInfos() const { return m_hasInfos; }

private:
    void DrawLocation(CDC* dc, CVSimpleParamSet& set, int index, const CVOPTScoutInfo& info, CPen& shadow,
                      CPen& line);

    int m_visible = 0;
    CVOPTScoutInfoRepository m_infos;
    OPTCurrentImage m_current;
    CString m_frameOfReference;
    CString m_scoutInstance;
    int m_scoutFrame = 0;
    std::recursive_mutex m_lock;
    int m_allLines = 1;
    int m_hasInfos = 0;
};
