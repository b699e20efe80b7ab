// The base of the volume renderers: a worker-pool engine that copies its volume's geometry
// before every pass, keeps the output picture of the view's size and the timing of the last
// interactive pass, and reads the signed 16-bit volume with trilinear samples and
// central-difference gradients in 15-bit fixed point.
#pragma once

#include "api/framework/VMatrix4D.h"
#include "api/render2d/VMultiThreadedRenderer.h"
#include "ui/Rect.h"
#include "ui/Size.h"

#include <memory>

class CVDataUnit;
class CVVolumeData;

class CORBANT_EXPORT CV3DRenderer : public CVMultiThreadedRenderer {
public:
    CV3DRenderer(unsigned int fuIndex, int threads);
    ~CV3DRenderer() override;

    // Copies the geometry of the related volume: 2, or 0 (members kept) without a related data
    // unit or its volume data.
    virtual int InitVolume();
    // The time budget of a pass: 0.1 s interactive (1), 1.0 s full (2), 0 otherwise.
    static double GetTimeLimit(int level) { return level == 1 ? 0.1 : level == 2 ? 1.0 : 0.0; }
    // The output rows of band segment of count, as inclusive bounds over the whole width.
    CRect GetCurrentRegion(int segment, int count) const;
    // Clears the region's rows and columns, bottom and right excluded; 0 for a level above 2.
    int InitScene(const CRect& region, int level);
    // The related view's size, its width rounded up to a multiple of 4; (0, 0) without one.
    virtual CSize GetViewSize();
    // The screen rectangle over the projected points; empty for no points.
    static CRect GetImageROI(const CVMatrix4D& m, const CVVect4D* points, int count);
    // M x (0, 0, -1, 0) normalised; the unnormalised product when M collapses it.
    virtual CVVect4D GetRayDirection(const CVMatrix4D& m) const;
    int AllocImage(CSize size);
    int ReleaseImage();

    // The samples, read through the volume's index tables: fixed-point coordinates with 15
    // fraction bits, or four floats (lane 0 unread, then z, y, x). Coordinates are held to the
    // volume, so no read leaves the samples.
    int GetTLSample(int x, int y, int z) const;
    int GetTLSample(const float position[4]) const;
    // Lower minus upper neighbour per axis, interpolated as samples are; 1.
    int GetGradient(int x, int y, int z, int gradient[3]) const;
    int GetGradient(const float position[4], int gradient[3]) const;

    double GetLastPassTime() const { return m_lastPassTime; }
    double GetCurrentImageScale() const { return m_currentScale; }
    double GetPreviousImageScale() const { return m_previousScale; }
    int GetVolX() const { return m_volX; }
    int GetVolY() const { return m_volY; }
    int GetSliceCount() const { return m_slices; }
    double GetRatioZ() const { return m_ratioZ; }
    int GetMinValue() const { return m_minValue; }
    int GetMaxValue() const { return m_maxValue; }
    const short* GetRawVolume() const { return m_raw; }
    int IsReady() const { return m_ready; }

protected:
    void InitThread() override;
    void EndThread() override;
    // One pass: 1 completed, 0 otherwise.
    int Render() override;
    virtual int PrepareRendering() = 0;
    virtual int ArrangeRendering() = 0;
    virtual int CleanUPRendering() = 0;
    CVDataUnit* GetRelatedDataUnit();
    CVVolumeData* GetRelatedVolume();
    const _THREAD_QUEUE& CurrentEntry() const { return m_current; }

    double m_lastPassTime = 0.15000000596046448;
    double m_previousScale = 0.2;
    double m_currentScale = 0.2;
    CVMatrix4D m_matrix;
    const int* m_xTable = nullptr;
    const int* m_yTable = nullptr;
    const int* m_zTable = nullptr;
    int m_volX = 0;
    int m_volY = 0;
    int m_slices = 0;
    double m_ratioZ = 1.0;
    int m_bytesPerVoxel = 2;
    int m_minValue = 255;
    int m_maxValue = 0;
    const short* m_raw = nullptr;
    int m_ready = 0;

private:
    int SetVolumeMember();
    struct Weights;
    int Interpolate(const int corner[8], const Weights& w) const;
    short Voxel(int x, int y, int z) const;
    Weights FixedWeights(int x, int y, int z) const;
    Weights FloatWeights(const float position[4]) const;
    int SampleAt(const Weights& w) const;
    int GradientAt(const Weights& w, int gradient[3]) const;
};
