// The pixel-spacing calibration of a 2D view: while the calibration tool is chosen, a red line
// drawn over a structure of known length opens the input of its real length, and the new
// spacing (both axes, one axis, or the file's again) goes into the view's image parameters,
// whose notification every measurement of the view follows.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"
#include "api/framework/VPoint3D.h"

class FENDRIX_EXPORT CVUIMeasureCalibration : public CVUIComponent {
public:
    static constexpr unsigned int kCalibrationTool = 10229;
    static constexpr int kNoMode = -1, kBoth = 0, kAcross = 1, kDown = 2, kReset = 3;
    static constexpr int kIdle = 0, kDrawing = 4, kDrawn = 5;

    CVUIMeasureCalibration();
    ~CVUIMeasureCalibration() override;

    // From the input dialog's OK: the typed real length, its pixel count and the equal-sides box.
    void UpdateCalibrationInfo(double realLength, double pixelCount, int equalSides);
    // The spacing pair the calibration gives, false when the mode gives none. A pair with a 0
    // is a failure and is not stored.
    static bool NewSpacing(int mode, double sx, double sy, double realLength, double pixelCount, double measured,
                           int pixelLength, int equalSides, double& nx, double& ny);

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int GetMode() const { return m_mode; }
    int GetState() const { return m_state; }
    POINT GetStart() const { return m_start; }
    POINT GetEnd() const { return m_end; }
    double GetMeasuredLength() const { return m_measured; }
    int GetPixelLength() const { return m_pixelLength; }

    int IsValidToolAttribute();
    void GetPixelSpace(double* x, double* y);
    void SetPixelSpace(double x, double y);
    CVPoint3D<double> IP2VP(const POINT& point);
    void SetMeasureValue();

protected:
    // The input dialog, run modally; a test host answers it.
    virtual void RunInput(double measured, int pixelLength, double sx, double sy);

private:
    // The mode of state 10200 in the view's group; -1 without one.
    int ReadMode();
    // The parameter index of the parent cell's shown image; -1 without the view's parameter.
    int ImageIndex(class IVParameter*& params);
    void Follow(const POINT& point);

    int m_mode = kBoth;
    int m_state = kIdle;
    POINT m_start{0, 0};
    POINT m_end{0, 0};
    double m_measured = 0.0;
    int m_pixelLength = 0;
};
