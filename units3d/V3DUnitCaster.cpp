/*
 * Runs ray casting for one unit: Prepare reads the volume, Request queues snapshots and starts the
 * renderer on the first one, and Halt stops it again.
 */
#include "units3d/V3DUnitCaster.h"

#include "api/framework/IVParameter.h"

#include <algorithm>
#include <thread>

CV3DUnitCaster::CV3DUnitCaster(const CString& unitName)
    : CV3DPerspectiveRenderer(0, static_cast<int>(std::max(2u, std::thread::hardware_concurrency())))
{
    SetFUName(unitName);
}

CV3DUnitCaster::~CV3DUnitCaster() { Halt(); }

int CV3DUnitCaster::Update(CVSubject*, std::uint64_t) { return 0; }
int CV3DUnitCaster::RenderGPUImage(unsigned char*, int, int) { return 0; }
int CV3DUnitCaster::RenderGPUColonImage(unsigned char*, int, int) { return 0; }

bool CV3DUnitCaster::Prepare()
{
    // The renderer is stopped before the volume is read again, and the next Request restarts it.
    Halt();
    m_prepared = InitVolume() == 2;
    return m_prepared;
}

void CV3DUnitCaster::Request(IVParameter* snapshot, bool final)
{
    if (!m_prepared) {
        // Ownership came with the call, so a refused snapshot is freed here.
        delete snapshot;
        return;
    }
    if (!m_running) {
        Start();
        m_running = true;
    }
    InsertQueueToRender(snapshot, 0, final ? 1 : 0, 1);
}

void CV3DUnitCaster::Halt()
{
    if (!m_running)
        return;
    Stop();
    m_running = false;
}
