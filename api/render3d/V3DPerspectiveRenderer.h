// Volume rendering through a perspective camera on the processor: one ray per pixel of a
// private buffer whose scale follows a time budget, front-to-back compositing of pre-integrated
// colours with a two-sided headlight, empty blocks skipped by their value range; the buffer is
// mirrored and stretched into the output picture, and the first-hit depth of every pixel goes
// to the related parameter. Abstract: a subclass answers the observer's Update, calls InitVolume
// and InsertQueueToRender, and may take the graphics-card operations.
#pragma once

#include "api/framework/VMatrix4D.h"
#include "api/render3d/VGPURenderer.h"
#include "api/render3d/VRayCaster.h"
#include "api/render3d/VolumeSampler.h"
#include "base/CString.h"
#include "ui/Size.h"

#include <mutex>
#include <optional>
#include <vector>

class CVDataUnit;
class CVVolumeData;
class CVVolumeObject;
template <typename T>
class CVScatteredVolume;

namespace gpu {
class GpuVolumeTexture;
}

class CORBANT_EXPORT CV3DPerspectiveRenderer : public CVRayCaster, public CVGPURenderer {
public:
    CV3DPerspectiveRenderer(unsigned int fuIndex, int threads);
    ~CV3DPerspectiveRenderer() override;

    // 2 when the related volume, its samples and blocks are at hand, else 0.
    int InitVolume() override;
    // Takes the camera snapshot (owned from now on); final renders once at the refinement level.
    // The pass renders at the view's size as it is now, on the thread that owns the view.
    void InsertQueueToRender(IVParameter* snapshot, int index, int final, int async);
    // The size of the latest request, its width rounded up to a multiple of 4.
    CSize GetViewSize() override;
    int ValidateParameters() const;
    int AllocOutputDib(CSize size);

    int PrepareRendering() override;
    int RenderOneSegment(int segment, int count) override;
    int ArrangeRendering() override;
    int CleanUPRendering() override { return 0; }

    virtual int RenderGPUImage(unsigned char* bits, int width, int height) = 0;
    virtual int RenderGPUColonImage(unsigned char* bits, int width, int height) = 0;
    virtual int PrepareGPUState() { return 1; }
    virtual int SetGPUShaderParameters() { return 2; }
    virtual int CheckUnseen(gpu::GpuVolumeTexture* texture, int flag) { return 1; }

    void SetFUName(const CString& name) { m_fuName = name; }
    // The light and material of the passes from now on, as their parameters hold them (records
    // 34012 and 34011): each colour scales its part of the headlight (ambient 0.2, diffuse 0.65,
    // specular the unit's highlight strength), the material's power is the highlight's exponent
    // and the light's direction is taken in the camera's frame, (0, 0, 1) along its axis. Null
    // for both gives the headlight back; the emissive colour is not read.
    void SetLighting(IVParameter* light, IVParameter* material);
    void SetOTFParamIndex(int index) { m_otfIndex = index; }
    // Each ray lit by the camera's light turned with it (a camera inside a lumen, whose walls
    // run along the axis); off, every ray takes the light as it falls along the camera's axis.
    void SetLightAlongRays(bool along) { m_lightAlongRays = along; }

    // Ray set-up, public for the tools and tests that check it.
    void CalcRayEquation();
    CVVect4D GetRayEquation(int column, int row) const;
    int GetEntryExitPoints(CVVect4D direction, float* entry, float* exit) const;
    CVVect4D GetVolumeBoundary(CVVect4D origin, CVVect4D direction) const;
    CVVect4D GCS2RVS(CVVect4D v) const { return m_gcsToRvs * v; }
    int TraceRay(float entry, float exit, CVVect4D direction, float* depth) const;

    // The pass state a subclass and tests read; the scales and the time are the renderer
    // base's, which its pass driver updates after each interactive pass.
    double GetCurrentScale() const { return m_currentScale; }
    CSize GetRenderBufferSize() const { return CSize(m_bufferWidth, m_bufferHeight); }
    const std::vector<unsigned int>& GetRenderBuffer() const { return m_buffer; }
    const std::vector<float>& GetDepthMap() const { return m_depth; }
    void GetLastInteractivePass(double& seconds, double& scale) const
    {
        seconds = m_lastPassTime;
        scale = m_previousScale;
    }
    void SetLastInteractivePass(double seconds, double scale)
    {
        m_lastPassTime = seconds;
        m_previousScale = scale;
    }

protected:
    // The base's pass, the object mask given back however it ends.
    int Render() override;
    // The colour table of the pass: count entries of (opacity, blue, green, red) for the values
    // from the volume's minimum on, from the data unit's transfer function; false without one.
    virtual bool FetchColorTable(CVDataUnit* unit, float* table, int count);
    IVParameter* RelatedParameter();

private:
    struct Samples : VOLUME_SAMPLES {
        int minValue = 0;
        int maxValue = 0;
    };
    struct Colour {
        float a, b, g, r;
    };
    // Per colour lane (blue, green, red) as the colours hold them.
    struct Lighting {
        float ambient[3] = {0.2f, 0.2f, 0.2f};
        float diffuse[3] = {0.65f, 0.65f, 0.65f};
        float specular[3] = {1.0f, 1.0f, 1.0f};  // times the highlight strength
        float power = 128.0f;
        double direction[3] = {0.0, 0.0, 1.0};   // in the camera's frame
    };
    // The pass's lighting in GCS: the light and the half way vector between it and the view.
    void PrepareLighting(IVParameter* snapshot);
    bool PrepareTables(CVDataUnit* unit);
    // While the data unit holds objects, the pass reads their mask under its read lock: a
    // sample counts only inside a shown object, so cut and hidden parts leave the picture.
    void HoldObjectMask(CVDataUnit* unit);
    void ReleaseObjectMask();
    bool InShownObject(const double p[3]) const;
    // Each shown object is drawn in its own colours, those of its slot's transfer function,
    // with the opacity of the pass's table; where objects overlap, the latest slot's colours.
    void PrepareObjectColours(CVDataUnit* unit, const std::vector<float>& table);
    const std::vector<Colour>& SumsAt(const double p[3]) const;
    Colour GetColorEngel1D(const std::vector<Colour>& sums, int a, int b) const;
    // Marks the blocks in which no value of the range has any opacity under the pass's table,
    // and how far each lies from one that is not empty.
    void MarkEmptyBlocks();
    void MeasureEmptyReach();
    // The lower corner and the 15-bit weights of the sample at p; false outside the data.
    bool CellOf(const double p[3], int i[3], int f[3]) const;
    int SampleCell(const int i[3], const int f[3]) const;
    void GradientCell(const int i[3], const int f[3], int g[3]) const;
    // The light and the half way vector of one ray: the camera's light turned with the ray, so
    // that under perspective each ray carries its own headlight (a wall seen at a slant from
    // inside a lumen is lit by the rays that meet it, not by the camera's axis alone).
    struct RayLight {
        double light[3];
        double half[3];
    };
    RayLight LightOfRay(const double direction[3]) const;
    Colour Shading(const int i[3], const int f[3], Colour colour, const RayLight& light) const;
    // 4 when nothing at p can be drawn (outside the volume, or an empty block), else 0; reach
    // is the empty block's distance to the nearest one that is not (0 outside the volume).
    int IsEmptyBlock(const double p[3], int& reach) const;
    // The steps to just past the nearest face of the empty blocks round p, at least a tenth of
    // a step.
    float EmptyBlockSkipping(const double p[3], const double inverseStep[3], const int forward[3], int reach) const;
    int TraceFrom(const CVVect4D& eye, float entry, float exit, CVVect4D direction, float* depth) const;
    static unsigned int GetDIBColorFrom(const Colour& colour);
    Colour GetColorEngel1D(int a, int b) const;
    double NextScale(int level, int keep) const;
    // The related view's size in pixels when the latest request was queued, as the camera maps
    // its image points; a pass run without a request reads the view itself. (0, 0) without.
    CSize ViewFrame();
    CSize RelatedViewFrame();
    int SendToParameter(unsigned int id, void* value, void* extra);

    CString m_fuName;
    int m_otfIndex = 0;
    float m_preIntegrationFactor = 1.0f;
    float m_specular = 0.5f;
    // The view's rectangle belongs to its window's thread, which resizes it while a pass runs.
    std::mutex m_frameLock;
    std::optional<CSize> m_requestedFrame;
    std::mutex m_lightingLock;
    Lighting m_requestedLighting;
    // Read by the workers: written by PrepareRendering before the segments start.
    Lighting m_lighting;
    float m_highlight[3] = {0.5f, 0.5f, 0.5f};
    int m_powerSquarings = 7;  // the exponent as a count of squarings, -1 when it is none
    // The camera's up in GCS and the light in the camera's frame (right, up, axis), unit length.
    double m_cameraUpGcs[3] = {0.0, 1.0, 0.0};
    double m_lightInCamera[3] = {0.0, 0.0, 1.0};
    bool m_lightAlongRays = false;
    RayLight m_axisLight{{0.0, 0.0, 1.0}, {0.0, 0.0, 1.0}};
    // The transpose of GCS-to-RVS: a gradient over voxel indices into one over GCS units.
    double m_gradientToGcs[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    int m_gpuMode = 0;
    int m_colonGPU = 0;
    int m_colonSelector = 0;
    int m_initialised = 0;
    Samples m_samples;
    CVVect4D m_boxMin;
    CVVect4D m_boxMax;
    // The whole volume's box; a pass's rays keep within it and within the crop box the
    // snapshot answers, given in normalised volume coordinates.
    CVVect4D m_volumeMin;
    CVVect4D m_volumeMax;
    void LimitRaysToCropBox(IVParameter* snapshot, int index);
    // The volume of interest the snapshot answers, while it is on: a ray keeps to the slab, or
    // to the near side of the cut plane, as half-spaces n . x + c <= 0 in GCS.
    void LimitRaysToVOI(IVParameter* snapshot, int index);
    bool ClipRayToVOI(const double direction[3], double& tNear, double& tFar) const;
    int m_voiCount = 0;
    double m_voiPlanes[2][4] = {};
    CVMatrix4D m_viewToGcs;
    CVMatrix4D m_gcsToRvs;
    CVMatrix4D m_nvsToGcs;
    CVMatrix4D m_viewTransform;
    CVVect4D m_columnStep;
    CVVect4D m_rowStep;
    CVVect4D m_origin;
    CVVect4D m_cameraGcs;
    CVVect4D m_cameraRvs;
    mutable std::mutex m_lockA;
    mutable std::mutex m_lockB;
    std::vector<unsigned int> m_buffer;
    int m_bufferWidth = 0;
    int m_bufferHeight = 0;
    std::vector<float> m_depth;
    int m_depthSize[2] = {0, 0};
    // Running sums of the colour table over the value range, one entry before the minimum.
    std::vector<Colour> m_runningSum;
    // The same for each object slot whose colours differ from the table's (empty otherwise).
    std::vector<Colour> m_objectSums[8];
    // Per block of the volume's block data: nothing of its value range is opaque; and the
    // chessboard distance in blocks to the nearest block that is not empty (0 for those).
    std::vector<unsigned char> m_emptyBlocks;
    std::vector<unsigned char> m_emptyReach;
    int m_blockGrid[3] = {0, 0, 0};
    CVVolumeObject* m_maskObject = nullptr;
    const CVScatteredVolume<unsigned char>* m_mask = nullptr;
    unsigned char m_maskShown = 0;
};
