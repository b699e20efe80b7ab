// The key-object marks of a 2D cell: one or two small keys at the top centre of the cell that
// show the key-image state of its image, and, with the key-object tool, a left click that
// toggles that state. The state lives in the view's parameter set; the mark only reads it and
// asks for the toggle.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render2d/VUIComponent.h"
#include "ui/WinDef.h"

class CVView;
class IVParameter;

class CORBANT_EXPORT CVUIKO : public CVUIComponent {
public:
    static constexpr unsigned int kKeyObjectTool = 10205;
    static constexpr WORD kKeyCursor = 30117;

    CVUIKO();
    CVUIKO(const CVUIKO& other);
    CVUIKO& operator=(const CVUIKO& other);
    ~CVUIKO() override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT*) override { return 0; }
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int, POINT*) override { return 0; }
    int Enable(int enable) override;
    int Reset() override { return 0; }
    int SetPosition(RECT* rect) override;
    int Update(CVSubject*, std::uint64_t) override { return 0; }
    // One key centred at centre: a bow ring, a shaft and two teeth; with a width of 0 the key is
    // twice height wide. Mirrored keys have their bow on the left.
    virtual void DrawKey(CDC* dc, POINT centre, int width, int height, COLORREF colour, int mirrored);

    int GetKeySize() const { return m_keySize; }
    // The state of the image in this cell (parameter 31040 at the first image + the cell); 0
    // without a parameter set.
    int ReadState();

private:
    CVView* Cell();
    CVView* RootView();
    IVParameter* RootParameters();
    int FirstImage(IVParameter* params);

    COLORREF m_colour = RGB(0, 255, 0);
    int m_keySize = 16;
};
