// What the imaging library asks of the viewer's scout manager (viewer object 5022).
#pragma once

#include "api/framework/ObjectIds.h"
#include "base/CString.h"

class CVDataInstanceInfo;
class CVPlane;

class IVScoutManager {
public:
    virtual ~IVScoutManager() = default;
    // Reads the record's scout-line information from its "\SL" annotation record; 1 when
    // it was taken, 0 when the record has no frame, series or study.
    virtual int RegisterScoutLineText(CString text, CVDataInstanceInfo* instance) = 0;
    // The cross-link flag of the layout.
    virtual void SetCrossLink(int /*on*/) {}
    // Removes the scout lines of that study.
    virtual void RemoveStudyScouts(CString /*studyUID*/) {}
    // Non-zero while scout lines are shown.
    virtual int GetState() { return 0; }
    // Whether spine labels of the study were placed on a series other than this one.
    virtual int HasSpineLabel(CString /*studyUID*/, CString /*seriesUID*/, const CVPlane& /*plane*/) { return 0; }
    // The label of the labelled point nearest to the plane; empty without one.
    virtual CString GetSpineLabel(const CVPlane& /*plane*/, CString /*studyUID*/, CString /*seriesUID*/)
    {
        return CString();
    }
};
