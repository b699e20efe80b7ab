// The viewer's sculpting service (viewer object 5014) as the 3D tools see it: a region image,
// a drawn line or excavation points carried through the view's volume, clearing the shown
// objects; and three settings the tools keep here.
#pragma once

#include "api/host/ObjectIds.h"
#include "api/host/CorbantExport.h"
#include "api/framework/VPoint3D.h"
#include "base/Types.h"
#include "ui/Size.h"

class CPtrArray;

class CORBANT_EXPORT IVSculptManager {
public:
    virtual ~IVSculptManager() = default;
    virtual int DoSculpt(const BYTE* region, CSize size, int viewId, CVPoint2D<int> offset)
    {
        (void)region, (void)size, (void)viewId, (void)offset;
        return 1;
    }
    virtual int DoSculptLine(int viewId, CPtrArray* points) { (void)viewId, (void)points; return 1; }
    virtual int DoSculptPlane(int viewId, CPtrArray* points) { (void)viewId, (void)points; return 1; }
    virtual void SetFirstSetting(int value) = 0;
    virtual int GetFirstSetting() const = 0;
    virtual void SetExcavationRadius(int value) = 0;
    virtual int GetExcavationRadius() const = 0;
    virtual void SetSecondSetting(int value) = 0;
    virtual int GetSecondSetting() const = 0;
};
