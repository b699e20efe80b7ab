#include "units3d/vr/V3DUnitCaster.h"
#include "base/UsableCores.h"

#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace v3dunitcaster {

long long Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace v3dunitcaster

CV3DUnitCaster::CV3DUnitCaster(const CString& unitName)
    : CV3DPerspectiveRenderer(0, std::max(2, UsableCores()))
{
    SetFUName(unitName);
    // The volume object's kinds: 8 the endoscopy function, 9 the colon one.
    if (unitName == L"Endo" || unitName == L"Colon") {
        m_otfKind = unitName == L"Endo" ? 8 : 9;
        SetOTFParamIndex(m_otfKind);
        // The endoscopic units look along a lumen: its walls are lit by the rays that meet them.
        SetLightAlongRays(true);
    }
}

CV3DUnitCaster::~CV3DUnitCaster() { Halt(); }

int CV3DUnitCaster::Update(CVSubject* subject, std::uint64_t packedId)
{
    // The data tells of its volume's transfer functions: each pass reads them afresh.
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (id < 10201 || id > 10233)
        return 0;
    std::function<void(CVSubject*, std::uint64_t)> hook;
    {
        const std::lock_guard<std::mutex> hold(m_hookLock);
        hook = m_transferHook;
    }
    if (hook)
        hook(subject, packedId);
    return 0;
}

void CV3DUnitCaster::SetTransferHook(std::function<void(CVSubject*, std::uint64_t)> hook)
{
    const std::lock_guard<std::mutex> hold(m_hookLock);
    m_transferHook = std::move(hook);
}
int CV3DUnitCaster::RenderGPUImage(unsigned char*, int, int) { return 0; }
int CV3DUnitCaster::RenderGPUColonImage(unsigned char*, int, int) { return 0; }

bool CV3DUnitCaster::Prepare()
{
    Halt();
    m_prepared = InitVolume() == 2;
    return m_prepared;
}

void CV3DUnitCaster::Request(IVParameter* snapshot, bool final)
{
    if (!m_prepared) {
        delete snapshot;
        return;
    }
    if (!m_running) {
        Start();
        m_running = true;
    }
    InsertQueueToRender(snapshot, 0, final ? 1 : 0, 1);
}

bool CV3DUnitCaster::RenderNow(IVParameter* snapshot)
{
    if (!m_prepared) {
        delete snapshot;
        return false;
    }
    if (!m_running) {
        Start();
        m_running = true;
    }
    // The running pass gives way as to any newer request; then the queue's own synchronous path,
    // whose cancel event stays set behind the idle thread: this pass heeds only a stop.
    CleanUp();
    const long long before = m_renderedPasses.load();
    m_synchronous = true;
    InsertQueueToRender(snapshot, 0, 1, 0);
    m_synchronous = false;
    return m_renderedPasses.load() != before;
}

void CV3DUnitCaster::Halt()
{
    if (!m_running)
        return;
    Stop();
    m_running = false;
}

int CV3DUnitCaster::IsCanceled()
{
    if (m_synchronous.load())
        return m_stopEvent.IsSet() ? 1 : 0;
    if (CV3DPerspectiveRenderer::IsCanceled() != 0)
        return 1;
    // The cancel event stands for a newer request waiting in the queue.
    if (CurrentEntry().level != 1)
        return m_cancelEvent.IsSet() ? 1 : 0;
    if (m_gaveWay.load())
        return 1;
    const long long start = m_passStart.load();
    if (start == 0 || m_lastGaveWay.load())
        return 0;
    const double seconds = static_cast<double>(v3dunitcaster::Now() - start) * 1e-9;
    if (seconds <= GetTimeLimit(1) || !m_cancelEvent.IsSet())
        return 0;
    m_gaveWay = true;
    return 1;
}

int CV3DUnitCaster::Render()
{
    const bool interactive = CurrentEntry().level == 1;
    const long long start = v3dunitcaster::Now();
    m_gaveWay = false;
    m_passStart = start;
    const int result = CV3DPerspectiveRenderer::Render();
    m_passStart = 0;
    if (result != 0)
        ++m_renderedPasses;
    if (interactive) {
        const bool gaveWay = m_gaveWay.load();
        // The time it ran is less than the pass would have taken: the next one is made smaller.
        if (gaveWay)
            SetLastInteractivePass(static_cast<double>(v3dunitcaster::Now() - start) * 1e-9, GetCurrentScale());
        m_lastGaveWay = gaveWay;
    }
    m_gaveWay = false;
    return result;
}
