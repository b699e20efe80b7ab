// A 2D view parameter as the view plug-in derives it, under a parameter set that answers
// the view rectangle and the zoom the way the 2D parameter set does.
#pragma once

#include "Ostrel/XGSPSInfo.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VParam2D.h"

#include <cstring>

class TestParam2D : public CVParam2D {
public:
    explicit TestParam2D(int index = 0) : CVParam2D(index) {}

    // Records the size only. The buffers come separately and have to hold width x height x
    // bytesPerPixel bytes.
    void SetImage(int width, int height, int bytesPerPixel = 1)
    {
        m_width = width;
        m_height = height;
        m_bytesPerPixel = bytesPerPixel;
    }
    void SetPixels(SharedBytes pixels) { m_pixels = std::move(pixels); }
    void SetByteMask(SharedBytes mask) { m_byteMask = std::move(mask); }
    // The mask takes its size from the image as it stands now, so SetImage has to come first; a
    // later SetImage leaves the mask's size as it was.
    void SetMaskPixels(SharedBytes pixels)
    {
        m_mask.pixels = std::move(pixels);
        m_mask.width = m_width;
        m_mask.height = m_height;
        m_mask.bytesPerPixel = m_bytesPerPixel;
    }
    void SetOverlay(std::unique_ptr<unsigned char[]> overlay) { m_overlay = std::move(overlay); }
    void SetGeometry(double zoom, int panX, int panY, int rotation, int mirror)
    {
        m_zoom = zoom;
        m_panX = panX;
        m_panY = panY;
        m_rotation = rotation;
        m_mirror = mirror;
    }
    void SetSpacing(double x, double y)
    {
        m_spacingX = x;
        m_spacingY = y;
    }
    void SetAspect(double x, double y)
    {
        m_aspectX = x;
        m_aspectY = y;
    }
    void SetArea(RECT area) { m_displayedArea = area; }
    void SetFitToShutter(int flag) { m_fitToShutter = flag; }
    void SetAnnotationText(const CString& text) { m_annotationText = text; }
    void SetPresentationState(std::unique_ptr<CXGSPSInfo> record) { m_gsps = std::move(record); }
    // Answers the flag given through SetFitToShutter, so a test can switch the property without a
    // real property source.
    int Get2DPropertyFitToShutter() override { return m_fitToShutter; }

    double Zoom() const { return m_zoom; }
    CPoint Pan() const { return CPoint(m_panX, m_panY); }
    RECT Area() const { return m_displayedArea; }
    RECT ShutterBounds() const { return m_shutterBounds; }
    int Rotation() const { return m_rotation; }
    int Mirror() const { return m_mirror; }
    double AspectY() const { return m_aspectY; }
    double Magnification() const { return m_magnification; }
    // Dereferences the record, so a presentation state must be present when this is called.
    const CXGSPSInfo& PresentationState() const { return *m_gsps; }
    const unsigned char* Pixels() const { return m_pixels.get(); }
    const unsigned char* ByteMask() const { return m_byteMask.get(); }
    const unsigned char* MaskPixels() const { return m_mask.pixels.get(); }
    const unsigned char* Overlay() const { return m_overlay.get(); }
    // The area a fit to the shutter takes.
    RECT FitShutterBounds() const { return m_shutterBounds; }

private:
    int m_fitToShutter = 0;
};

// Reads the fields of any 2D view parameter, such as one made by Duplicate.
class Param2DFields : public CVParam2D {
public:
    // C++ lets a derived class reach a protected member only through its own type. The member
    // pointer is therefore named through Param2DFields, but its type belongs to CVParam2D, so it
    // applies to any such object without a false downcast.
    static const unsigned char* Pixels(CVParam2D& p) { return (p.*(&Param2DFields::m_pixels)).get(); }
    static const unsigned char* ByteMask(CVParam2D& p) { return (p.*(&Param2DFields::m_byteMask)).get(); }
    static const unsigned char* MaskPixels(CVParam2D& p) { return (p.*(&Param2DFields::m_mask)).pixels.get(); }
    static const unsigned char* Overlay(CVParam2D& p) { return (p.*(&Param2DFields::m_overlay)).get(); }
    static double Zoom(CVParam2D& p) { return p.*(&Param2DFields::m_zoom); }
    static int Rotation(CVParam2D& p) { return p.*(&Param2DFields::m_rotation); }
    static int IsDuplicate(CVParam2D& p) { return p.*(&Param2DFields::m_duplicate); }
};

// Owns its one child, the view's parameter.
class TestParamSet2D : public CVParameter {
public:
    // The view is kept as left, top, right and bottom, so with its origin at 0 the width and
    // height serve directly as the right and bottom ends.
    TestParamSet2D(int width, int height) : m_view{0, 0, width, height}
    {
        // The child's index 3 has to agree with the index that GetParam checks for the view
        // rectangle.
        m_param = new TestParam2D(3);
        AddComponent(m_param);
    }
    // Answers the view rectangle and the zoom; any other id returns 0 and leaves the value
    // untouched.
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) == 10104 && CVParamIDGen::FetchParamIndex(id) == 3) {
            // The caller's buffer must have room for four ints.
            std::memcpy(value, m_view, sizeof m_view);
            return 2;
        }
        // The zoom is answered whatever the parameter index is, and the value must point to a
        // double.
        if (CVParamIDGen::FetchID(id) == 10101) {
            *static_cast<double*>(value) = m_zoomAnswer;
            return 2;
        }
        return 0;
    }
    TestParam2D& Param() { return *m_param; }
    void SetView(int width, int height)
    {
        // The ends are counted from the current origin: with the origin at (10, 20), a size of 100
        // x 50 ends at (110, 70).
        m_view[2] = m_view[0] + width;
        m_view[3] = m_view[1] + height;
    }
    // The view rectangle moved to start at (left, top), its size kept.
    void SetViewOrigin(int left, int top)
    {
        // The size is read before the origin is overwritten, or it would be measured from the new
        // corner. A view of 0, 0, 512, 400 moved to (10, 20) becomes 10, 20, 522, 420.
        const int width = m_view[2] - m_view[0];
        const int height = m_view[3] - m_view[1];
        m_view[0] = left;
        m_view[1] = top;
        SetView(width, height);
    }
    void SetZoomAnswer(double zoom) { m_zoomAnswer = zoom; }

private:
    int m_view[4];
    double m_zoomAnswer = 0.0;
    // A plain pointer for typed access; the child is held as a component of this set.
    TestParam2D* m_param;
};
