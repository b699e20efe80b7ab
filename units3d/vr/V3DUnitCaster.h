// The ray caster of the rendering units (VR, Endo, Colon): the imaging library's perspective
// caster on every core, its pictures going to the unit's camera. Started on the first request
// once a volume is there, stopped (its threads joined) with the unit.
// Every request carries a newer camera, so the running pass gives way to it: a refined or final
// pass at its next row; an interactive pass once it has overrun its time budget, but never two
// interactive passes in a row, so that a drag keeps its pictures coming.
#pragma once

#include "api/render3d/V3DPerspectiveRenderer.h"

#include <atomic>
#include <functional>
#include <mutex>

class IVParameter;

class CV3DUnitCaster : public CV3DPerspectiveRenderer {
public:
    explicit CV3DUnitCaster(const CString& unitName);
    ~CV3DUnitCaster() override;

    int Update(CVSubject* subject, std::uint64_t packedId) override;
    int RenderGPUImage(unsigned char* bits, int width, int height) override;
    int RenderGPUColonImage(unsigned char* bits, int width, int height) override;
    int IsCanceled() override;

    // Reads the related volume; false when it cannot be rendered.
    bool Prepare();
    bool IsPrepared() const { return m_prepared; }
    // The volume object's transfer function this caster renders by: the endoscopy one for Endo,
    // the colon wall's for the colon fly-through, the volume rendering's for the others.
    int OTFIndex() const { return m_otfKind; }
    // Renders the camera's snapshot (owned from now on): interactive, or refined when final.
    void Request(IVParameter* snapshot, bool final);
    // Renders the snapshot (owned from now on) as a final pass on the calling thread, after the
    // running pass gave way and the waiting ones were dropped; its picture is the camera's once
    // this returns. False when nothing could be rendered.
    bool RenderNow(IVParameter* snapshot);
    void Halt();
    // Called on the thread that changed a transfer function of the rendered volume, with the
    // data's notice.
    void SetTransferHook(std::function<void(CVSubject*, std::uint64_t)> hook);

protected:
    int Render() override;

private:
    int m_otfKind = 0;
    std::mutex m_hookLock;
    std::function<void(CVSubject*, std::uint64_t)> m_transferHook;
    bool m_prepared = false;
    bool m_running = false;
    // Read by the workers' cancel checks while the render thread runs a pass.
    std::atomic<long long> m_passStart{0};  // steady clock, nanoseconds; 0 while no pass runs
    std::atomic<bool> m_gaveWay{false};     // the running interactive pass was cancelled
    std::atomic<bool> m_lastGaveWay{false}; // so was the one before it
    std::atomic<long long> m_renderedPasses{0};
    std::atomic<bool> m_synchronous{false}; // a pass of RenderNow runs: only a stop cancels it
};
