// Sculpting on the VR unit's view: the four region tools (rectangle, ellipse, freehand outline,
// curve; keys B, Q, H, S), the excavating square, circle and freehand outline (K, J, Y), which dig
// from the surface under them along its rays, and the cuts along a spline or a freehand line
// (I, M) through the whole depth. None is a key of the viewer's own; the key of the current
// tool, or Esc with no outline, goes back to the pointer; the table below is the toolbox's. A
// left drag or clicks lay the outline, the pointer picks the side it hatches, the right button
// cuts that side away through the whole depth (the sculpt manager), and the rendering is asked
// for again; a line is finished by the right button and cut by a right press on its middle
// handle; U undoes the last cut; O opens the menu of the volume's objects. An outline is dropped
// when the camera moves (the wheel), as it no longer lies over what it was drawn on. The tools
// read the rendering's projection through the unit's camera: the matrix to the view's pixels
// (perspective) and the projected volume's extents answered here.
#pragma once

#include "api/framework/VMatrix4D.h"
#include "api/render2d/VUIComponent.h"

#include <cstdint>
#include <vector>

class CV3DUnitView;
class CVVolumeObject;

class CV3DUnitSculptTools : public CVUIComponent {
public:
    struct Choice {
        unsigned int attribute; // the tool's state; 10101 the pointer
        unsigned int key;       // virtual-key code
        const wchar_t* name;
    };
    // The choices, the pointer first; count receives their number.
    static const Choice* Choices(int& count);

    // Made, added to the view with its tools and returned; the view owns them.
    static CV3DUnitSculptTools* Install(CV3DUnitView* view);
    CV3DUnitSculptTools(const CV3DUnitSculptTools&) = delete;
    CV3DUnitSculptTools& operator=(const CV3DUnitSculptTools&) = delete;

    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int Draw(CDC*) override { return 0; }

    // Makes the tool of that state the current one of the view (10101: the pointer).
    void ChooseTool(unsigned int attribute);
    unsigned int GetTool() const { return m_attribute; }
    // The view's mouse events while a tool is chosen; 0 when no tool took them.
    int OfferPress(unsigned int flags, POINT* point);
    int OfferMove(unsigned int flags, POINT* point);
    int OfferRelease(unsigned int flags, POINT* point);
    void DrawTools(CDC* dc);
    // The projected volume's extents along the view's x and y (32005, 32006) in view pixels
    // and its depth range (32007); 0 for any other id.
    int Answer(std::uint64_t id, void* value) const;

private:
    explicit CV3DUnitSculptTools(CV3DUnitView* view);
    CVUIComponent* ActiveTool() const;
    CVVolumeObject* VolumeObject() const;
    // A volume without objects has nothing to cut: it gets one over the whole volume.
    void EnsureObject() const;
    void Rendered();

    CV3DUnitView* m_view;
    unsigned int m_attribute = 10101;
    std::vector<CVUIComponent*> m_tools; // owned by the view, in the order of the choices
    bool m_pressed = false;
    // The camera's matrix to the view when the tools were last drawn.
    CVMatrix4D m_lastView;
    bool m_hasLastView = false;
    // The rendering's colours before the first object was coloured, for the menu's "Bone".
    const CVVolumeObject* m_boneOf = nullptr;
    std::vector<std::uint32_t> m_boneColours;
};
