// The annotation layers of a 3D unit's cells: the rendering of "VR" and the four reslices of
// "MPR". Each cell is a view of its own to the annotation manager (its unit's name, the cell's
// index as component id, the cell's rectangle), a child of the unit's view so that the manager
// finds the unit's parameter and data through the view at its root. While a layer's call runs
// its cell is the asking one: the unit's parameter answers that cell's matrices and plane.
#pragma once

#include "api/framework/VMatrix4D.h"
#include "base/CString.h"
#include "base/Types.h"

#include <cstdint>
#include <vector>

class CDC;
class CVSubject;
class CVUILocalizer;
class CVUIWholeAnnotateManager;
class CVView;

class CV3DUnitAnnotations {
public:
    // The layers join the owner as components, which it deletes.
    CV3DUnitAnnotations(CVView& owner, const CString& unitName, int cells);
    CV3DUnitAnnotations(const CV3DUnitAnnotations&) = delete;
    CV3DUnitAnnotations& operator=(const CV3DUnitAnnotations&) = delete;

    int Count() const { return static_cast<int>(m_layers.size()); }
    void Place(int cell, const RECT& rect);
    // The cell whose layer is at work, -1 outside the layers' calls.
    int AskingCell() const { return m_asking; }
    // The cell whose layer took the last press and keeps its drag, -1 for none.
    int HeldCell() const { return m_held; }
    // A press in a cell: the objects there first, then a new one with the current tool; 2 when
    // the layer took it.
    int Press(int cell, unsigned int flags, POINT* point);
    // A move over a cell (hovering or the held drag): 2 when the layer took it.
    int Move(int cell, unsigned int flags, POINT* point);
    // The release of the held press, 2 when the layer took it; releases no layer holds go to the
    // cell's layer, which ends a curve on a right click.
    int Release(int cell, unsigned int flags, POINT* point);
    int DoubleClick(int cell, unsigned int flags, POINT point);
    int Key(int cell, unsigned int key, unsigned int repeat, unsigned int flags);
    void Draw(CDC* dc, int cell);
    // A change of the shared 3D list (its packed id) told to every cell but the one that made it.
    void Notice(std::uint64_t id, int except);
    // The cell's matrix to the window as it is drawn: when it changed, the cell's objects take
    // their window points anew.
    void Follow(int cell, const CVMatrix4D& matrix);
    // The objects rebuilt from the shared list at the next drawing (a volume came or went).
    void Reload();

    // A localizer cursor in each cell (MPR): a pick in a cell publishes its point; the cells
    // show the shared point where it lies on their planes.
    void AddLocalizers();
    // 2 when the cell's localizer took the press (a pick).
    int LocalizerPress(int cell, unsigned int flags, POINT* point);
    // Non-zero when a localizer took the notice.
    int LocalizerUpdate(CVSubject* subject, std::uint64_t id);
    void DrawLocalizer(CDC* dc, int cell);
    CVUILocalizer* Localizer(int cell) const;

private:
    class Asking;
    CVUIWholeAnnotateManager* Layer(int cell) const;

    std::vector<CVView*> m_hosts;                   // owned by the owner view
    std::vector<CVUIWholeAnnotateManager*> m_layers; // owned by their hosts
    std::vector<CVUILocalizer*> m_localizers;       // owned by their hosts
    std::vector<CVMatrix4D> m_followed;
    std::vector<bool> m_placed;
    int m_asking = -1;
    int m_held = -1;
};
