// The parameter set of a 3D unit, the one its relation holds: the camera of the perspective
// renderings (its base), which also takes the pictures the ray caster hands over on its
// threads and the volume data's notices of a new or a dropped volume. Both only mark what
// changed and wake the unit's view on the user-interface thread.
#pragma once

#include "api/render3d/V3DPerspectiveViewingParam.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class CVDib;

class CV3DUnitParam : public CV3DPerspectiveViewingParam {
public:
    CV3DUnitParam();
    ~CV3DUnitParam() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    // The camera for a pass of the ray caster, with the box the volume is cropped to (30002).
    IVParameter* Duplicate() override;

    // Called on any thread after a picture or a volume notice; it must only post. Once this
    // returns, the wake it replaced has ended and is not called again.
    void SetWake(std::function<void()> wake);
    // Asked first for every read: the values the unit's view gives of itself (2 when it did).
    void SetAnswers(std::function<int(std::uint64_t, void*)> answers) { m_answers = std::move(answers); }
    // Asked before anything else, for reads and writes: the values the view's cells give their
    // annotations; true when it took the id, its answer in result.
    using CellHook = std::function<bool(bool set, std::uint64_t id, void* value, void* extra, int& result)>;
    void SetCellHook(CellHook hook) { m_cellHook = std::move(hook); }
    // The latest picture (empty before the first), copied under the lock.
    bool CopyPicture(CVDib& out, int& refined);
    // Counts the pictures handed over so far.
    long long GetPictureCount() const { return m_pictures.load(); }
    // Whether a volume notice came since the last call.
    bool TakeVolumeNotice() { return m_volumeNotice.exchange(false); }
    // What the view's overlays read as the unpacked viewing matrix (10051, 10052): the matrix to
    // the view's own pixels; the renderer asks for the camera's by its packed id.
    void SetOverlayMatrix(std::function<bool(CVMatrix4D&)> matrix) { m_overlayMatrix = std::move(matrix); }
    // The 3D view's zoom, pan and turn (10101 to 10103, 10106) go to the hook the unit's view
    // sets, which applies them to what the cell under the tool shows; 0 when it took none.
    using ViewingHook = std::function<int(bool set, unsigned int which, void* value, void* extra)>;
    void SetViewingHook(ViewingHook hook) { m_viewingHook = std::move(hook); }
    // Those operations on the perspective camera: it moves towards the point it looks at (a
    // zoom factor), sideways by pixels of a cell of that height (a pan), or round that point
    // (a turn by degrees about an axis of the screen), so the volume moves as the view means.
    int MoveCamera(bool set, unsigned int which, void* value, void* extra, int cellHeight);
    // Screen pixels per gantry unit (a column's width; a millimetre on 1 mm columns) at the
    // plane the camera looks at, in a picture that many pixels high; 0 without a camera.
    double FocusPixelsPerMm(int pictureHeight);
    // Back to the scale of the camera's starting place.
    void ResetCameraScale() { m_cameraScale = 1.0; }
    // The camera's own answer, whatever the overlays read.
    int GetCameraParam(std::uint64_t id, void* value, void* extra)
    {
        return CV3DPerspectiveViewingParam::GetParam(id, value, extra);
    }

    // The volume of interest's ids (30000 to 30022, but the unpacked box) go to the crop
    // parameter of the data unit shown, looked up at each call; its changes are told from here.
    void SetCropSource(std::function<CVParameter*()> source) { m_cropSource = std::move(source); }
    // The compass scouts of the batch being made (45001 under "VR", one per image), copies of
    // what the VOI wrote; dropped when the next batch starts.
    CVDib* BatchScout(int index);
    void ClearBatchScouts() { m_batchScouts.clear(); }

protected:
    bool CellHookTakes(bool set, std::uint64_t id, void* value, void* extra, int& result)
    {
        return m_cellHook && m_cellHook(set, id, value, extra, result);
    }

private:
    void CallWake();
    bool ForwardsToCrop(std::uint64_t id) const;
    int CropParam(bool set, std::uint64_t id, void* value, void* extra);
    // The batch switch (45009: on, view id), the batch's progress (10419) and the scouts of its
    // images (45001 of "VR"); false for others.
    bool BatchParam(bool set, std::uint64_t id, void* value, void* extra, int& result);
    bool ScoutParam(bool set, std::uint64_t id, void* value, int& result);

    std::mutex m_wakeLock;
    std::function<void()> m_wake;
    std::function<int(std::uint64_t, void*)> m_answers;
    CellHook m_cellHook;
    std::mutex m_pictureLock;
    std::unique_ptr<CVDib> m_picture;
    int m_refined = 0;
    std::atomic<long long> m_pictures{0};
    std::atomic<bool> m_volumeNotice{false};
    std::function<bool(CVMatrix4D&)> m_overlayMatrix;
    ViewingHook m_viewingHook;
    double m_cameraScale = 1.0;
    std::function<CVParameter*()> m_cropSource;
    // The box the volume is cropped to, in normalised volume coordinates (30002).
    double m_volumeBox[6] = {0, 1, 0, 1, 0, 1};
    int m_batchSwitch[2] = {0, 0};
    int m_batchProgress = 0;
    std::map<int, std::unique_ptr<CVDib>> m_batchScouts;
};
