// The volume's request and stop, recorded until the loading of volumes lands.
#include "api/render3d/VVolumeData.h"

int CVVolumeData::SendVolumeORD(int /*first*/, int /*second*/, int viewID, CString /*text*/)
{
    m_bRequested = true;
    m_requestViews.push_back(viewID);
    return 1;
}

int CVVolumeData::StopVolumeProcessing()
{
    ++m_nStops;
    return 1;
}
