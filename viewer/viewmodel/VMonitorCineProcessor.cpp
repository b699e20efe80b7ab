#include "viewer/viewmodel/VMonitorCineProcessor.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/VComposite.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "viewer/layout/VLayoutManager.h"

#include <cmath>

namespace vmonitorcineprocessor {

constexpr unsigned int kCurrentImage = 10419;
constexpr unsigned int kMoveImages = 10002;

int CurrentImage(IVParameter& parameter)
{
    int current = 0;
    parameter.GetParam(CVParamIDGen::GenID(CString(), 0, kCurrentImage, -1), &current, nullptr);
    return current;
}

int ImageCount(IVParameter& parameter)
{
    auto* composite = dynamic_cast<CVComposite*>(&parameter);
    return composite != nullptr ? composite->GetComponentCount() : 0;
}

void MoveBy(IVParameter& parameter, int move)
{
    if (move == 0)
        return;
    unsigned char relative = 1;
    parameter.SetParam(CVParamIDGen::GenID(CString(), 0, kMoveImages, -1), &move, &relative);
}

} // namespace vmonitorcineprocessor

CVMonitorCineProcessor::CVMonitorCineProcessor(int monitorIndex, float zoom)
    : m_monitorIndex(monitorIndex), m_zoom(zoom)
{
    m_selectAll = m_options.selectAll;
    m_synchronised = m_options.syncImageNumber;
}

int CVMonitorCineProcessor::IntervalMs() const
{
    const double product = m_options.playSpeed * static_cast<double>(m_speedFactor);
    return product > 0.0 ? static_cast<int>(std::floor(1000.0 / product + 0.5)) : 0;
}

std::vector<IVParameter*> CVMonitorCineProcessor::CollectViews() const
{
    std::vector<IVParameter*> views;
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (relations == nullptr || layout == nullptr)
        return views;
    const int last = static_cast<int>(relations->GetNewRelationID());
    for (int id = 0; id < last; ++id) {
        CVView* view = relations->GetView(id, 0);
        if (view == nullptr || layout->GetMonitorIndexOfView(view) != m_monitorIndex)
            continue;
        CVParameter* parameter = relations->GetParamSet(id, 0);
        if (parameter != nullptr && (m_selectAll != 0 || parameter->IsSelected() != 0))
            views.push_back(parameter);
    }
    return views;
}

void CVMonitorCineProcessor::Step(int command)
{
    using namespace vmonitorcineprocessor;
    for (IVParameter* parameter : CollectViews()) {
        const int current = CurrentImage(*parameter);
        const int count = ImageCount(*parameter);
        switch (command) {
        case 0: MoveBy(*parameter, -current); break;
        case 1: MoveBy(*parameter, -1); break;
        case 6: MoveBy(*parameter, 1); break;
        case 7: MoveBy(*parameter, count - current - 1); break;
        default: break;
        }
    }
}

int CVMonitorCineProcessor::SendCommand(int command)
{
    switch (command) {
    case 0:
    case 1:
    case 6:
    case 7: Step(command); return 1;
    case 3:
    case 4:
        m_backward = command == 3 ? 1 : 0;
        m_playing = 1;
        return 1;
    case 5:
    case 11: m_playing = 0; return 1;
    case 8: m_playing = 0; return 1;
    case 9: m_selectAll = m_selectAll != 0 ? 0 : 1; return 1;
    case 10:
        m_synchronised = m_synchronised != 0 ? 0 : 1;
        if (m_playing != 0)
            Restart();
        return 1;
    default: return 0;
    }
}

void CVMonitorCineProcessor::SetDirection(int backward)
{
    m_backward = backward != 0 ? 1 : 0;
    if (m_playing != 0)
        Restart();
}

void CVMonitorCineProcessor::Restart()
{
    m_playing = 0;
    SendCommand(m_backward != 0 ? 3 : 4);
}
