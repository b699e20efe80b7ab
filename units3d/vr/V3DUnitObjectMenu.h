// The volume's objects on the VR unit's view, in a menu the O key opens under the pointer: one
// entry per object, checked while it is shown (choosing it shows or hides it; the last shown
// object cannot be hidden), "New object" (one more over the whole volume, so that a cut may
// take one object and leave the other), and each object's colours from a small palette. An
// object's colours are those of its own transfer function; "Bone" gives it back the colours the
// rendering had before any object was coloured, which the caller keeps for the volume.
#pragma once

#include "base/Types.h"

#include <cstdint>
#include <vector>

class CV3DUnitView;
class CVVolumeObject;

class CV3DUnitObjectMenu {
public:
    struct Colour {
        const wchar_t* name;
        COLORREF colour; // 0xFFFFFFFF: the colours of the rendering's own function
    };
    // The palette, "Bone" first; count receives its size.
    static const Colour* Palette(int& count);

    // bone: the rendering's first colours, one per value; taken on the first colouring.
    CV3DUnitObjectMenu(CV3DUnitView* view, CVVolumeObject* object, std::vector<std::uint32_t>& bone)
        : m_view(view), m_object(object), m_bone(bone)
    {
    }

    // Opens the menu and runs the command chosen; true when the objects changed.
    bool Track();
    // The commands the menu runs, answering whether anything changed.
    bool ToggleShown(int position);
    bool AddObject();
    bool SetColour(int position, int paletteIndex);

private:
    int Count() const;
    void Trace() const;

    bool KeepBone(int length);

    CV3DUnitView* m_view;
    CVVolumeObject* m_object;
    std::vector<std::uint32_t>& m_bone;
};
