// Keeps the colon and MPR views of different displays in step: a Shift double click in a
// colon view publishes the camera's place on its path and the other displays' colon views jump
// to the same place on theirs; a moved MPR plane centre (with the MPR synchronisation option
// on) publishes its coordinate along the plane's principal axis and the other displays' MPR
// views move theirs to it. The records go through the scout manager, announced by an id on
// the state-variables manager.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VVect4D.h"
#include "api/render2d/VUIComponent.h"

#include <cstdint>

class CVDisplay;
class CVView;
class IVParameter;
class IVScoutManager;

class GORVANE_EXPORT CVUIColonSync : public CVUIComponent {
public:
    CVUIColonSync();
    ~CVUIColonSync() override = default;

    int Draw(CDC*) override { return 0; }
    int StartDragging(unsigned int, POINT*) override { return 0; }
    int DClick(unsigned int flags, CPoint point) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

private:
    int SyncPos(CPoint point);
    CVVect4D IP2VP(CPoint point);
    int UpdateData();
    int UpdateDataColon();
    int SyncPosByOtherSeries();
    int PublishPlaneCentre(int fuIndex);
    CVView* RootView();
    IVParameter* Params();
    CVDisplay* Source();
    static IVScoutManager* Scouts();

    double m_lastCentre[3] = {0.0, 0.0, 0.0};
};
