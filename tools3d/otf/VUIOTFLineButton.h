// What the graph's add and delete buttons share: a 21 x 16 button at the graph's bottom right,
// drawn from the third tile of a strip of five, acting on its release over it.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"
#include "ui/Rect.h"

class IVParameter;

class GORVANE_EXPORT CVUIOTFLineButton : public CVUIComponent {
public:
    static constexpr int kTile = 2; // the third of the strip's five tiles
    static constexpr int kWidth = 21;
    static constexpr int kHeight = 16;

    // right: the button's right edge left of the graph's right edge; bitmaps normal and pressed.
    CVUIOTFLineButton(int right, unsigned int normal, unsigned int pressed);

    CRect ButtonRect();
    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int, POINT*) override { return 0; }
    int EndDragging(unsigned int flags, POINT* point) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    int IsPressed() const { return m_pressed; }

protected:
    // The button's action: 2 when it acted, 0 when it refused.
    virtual int Act() = 0;
    // An information box with a text of this library's language texts.
    static void Inform(unsigned int text);
    // The set's notice that the function changed, so that its renderers draw again.
    static void TellChanged(IVParameter* params);

private:
    int m_right;
    unsigned int m_normal;
    unsigned int m_pressedBitmap;
    int m_pressed = 0;
    int m_button = -1;
};
