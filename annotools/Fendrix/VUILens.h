// The pixel-value read-out of a 2D view (tool 10234): a click opens a green-on-black box at the
// top of the cell naming the pixel under the mouse (its column and row or patient position,
// its value and, where the host asks for it, a PET image's SUV); drag steps follow the mouse,
// a second click closes it.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

class CDcmObjectCommon;

class FENDRIX_EXPORT CVUILens : public CVUIComponent {
public:
    // What the read-out of one pixel needs: the displayed image's copy (bytes per pixel 1
    // unsigned 8-bit, 2 signed 16-bit, 3 colour) and the frame's and instance's values.
    struct Sample {
        const unsigned char* pixels = nullptr;
        int bytesPerPixel = 0;
        int width = 0;
        int height = 0;
        double imageX = 0.0;
        double imageY = 0.0;
        double orientation[6] = {0, 0, 0, 0, 0, 0};
        double position[3] = {0, 0, 0};
        double spacingX = 0.0;  // between columns
        double spacingY = 0.0;  // between rows
        double slope = 1.0;
        double intercept = 0.0;
        int windowCentre = 0;
        int windowWidth = 0;
        int applyRescale = 0;
        CString modality;
    };
    struct ReadOut {
        CString text;
        bool inside = false;
        int value = 0;  // the pixel value the SUV scales
    };

    CVUILens();
    ~CVUILens() override;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Leave() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int IsValidToolAttribute();
    void UpdateCurrentValue();
    void DrawCurrentValue(CDC* dc);
    // The read-out of one pixel; every read stays inside the copy.
    static ReadOut ReadPixel(const Sample& sample);
    // ", SUV = %.2f" for a pixel value from the header's weight, dose, half life and times;
    // empty when one is missing or not positive.
    static CString SUVSuffix(CDcmObjectCommon* header, int value);
    // A DICOM time (HH, HHMM, HHMMSS, a fraction) in seconds of the day.
    static double MakeTime2Sec(const CString& time);

    const CString& GetReadOut() const { return m_readOut; }
    int IsActive() const { return m_active; }
    int IsArmed() const { return m_armed; }

private:
    // The SUV suffix of the shown instance, when the host asks for one.
    CString InstanceSUV(class CVDataInstanceInfo* instance, int value);

    int m_fontSizeBase = 16;
    CString m_fontFace = L"Tahoma Bold";
    int m_bold = 0;
    int m_italic = 0;
    double m_viewPoint[3] = {0, 0, 0};
    double m_imagePoint[3] = {0, 0, 0};
    CString m_readOut;
    int m_active = 0;
    int m_armed = 0;
};
