// The segmentation layers of the MPR unit's four reslices. Each cell is a view of its own to
// its layer (its function-unit index and slot name the cell), a child of the unit's view so
// that the layer finds the unit's parameter and data through the view at its root. The layer
// keeps each cell's slice mask and stored-value reslice here, and its drawing templates in a
// segmentation parameter of the cell; the unit's view answers the matrices of the cell.
#pragma once

#include "api/framework/IVObserver.h"
#include "base/Types.h"
#include "ui/Point.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class CDC;
class CVParamBasicSegment;
class CVSubject;
class CVUIBasicSegmentManager;
class CVView;

class CV3DUnitSegmentation : public IVObserver {
public:
    // The function-unit index of cell 0's host: far from the unit's own, so that a cell's ids
    // are told apart from the unit view's.
    static constexpr int kFirstCellUnit = 200;
    // The stored values of a cell's reslice, rows bottom first; false without a plane.
    using SliceSource = std::function<bool(int cell, std::vector<std::int16_t>& pixels, int& width, int& height)>;

    // The layers join the owner as components, which it deletes.
    CV3DUnitSegmentation(CVView& owner, int cells, SliceSource source);
    ~CV3DUnitSegmentation() override;
    CV3DUnitSegmentation(const CV3DUnitSegmentation&) = delete;
    CV3DUnitSegmentation& operator=(const CV3DUnitSegmentation&) = delete;

    int Count() const { return static_cast<int>(m_cells.size()); }
    // The cell an id of a layer names (its function-unit index), -1 for an id of no layer.
    int CellOf(std::uint64_t id) const;
    CVUIBasicSegmentManager* Layer(int cell) const;
    // Whether the current tool is a segmentation tool and the volume is loaded.
    bool Active();
    void Place(int cell, const RECT& rect);
    // What the cell shows (its plane's numbers): when they changed, its reslice and mask are
    // made anew at its next drawing.
    void Follow(int cell, const std::vector<double>& plane);
    // Mouse and key events of a cell; 2 when the layer took them.
    int Press(int cell, unsigned int flags, POINT* point);
    int Move(int cell, unsigned int flags, POINT* point);
    int Release(int cell, unsigned int flags, POINT* point);
    int Key(int cell, unsigned int key, unsigned int repeat, unsigned int flags);
    int Wheel(int cell, unsigned int flags, short delta, CPoint point);
    // The cell's mask from the volume (and the thresholds when its plane or window changed),
    // then the layer's drawing.
    void Draw(CDC* dc, int cell);
    // The cell held by the last press, -1 for none.
    int HeldCell() const { return m_held; }

    // The layers' own ids of a cell: the reslice copy (10411), the mask's lock (10470, 10471),
    // its change notices (10472, 10473), the sculpt state (30004, 30010) and the templates
    // (51001 ...); false for others.
    bool Param(bool set, int cell, std::uint64_t id, void* value, void* extra, int& result);
    // The templates' notices reach the cell's layer.
    int Update(CVSubject* subject, std::uint64_t packedId) override;

private:
    class QuietScope;
    struct CellState {
        CVView* host = nullptr;
        CVUIBasicSegmentManager* layer = nullptr;
        std::unique_ptr<CVParamBasicSegment> templates;
        std::vector<std::int16_t> pixels;
        std::vector<unsigned char> mask;
        int width = 0;
        int height = 0;
        bool fresh = false; // the reslice and mask match the plane shown
        std::vector<double> plane;
        int lower = 0, upper = 0;
        std::recursive_mutex maskLock;
        // Who holds the lock GET 10470 handed out, so that only that thread's 10471 lets go.
        std::atomic<std::thread::id> holder{};
        int depth = 0;
    };
    CellState* StateOf(int cell) const;
    bool TakeSlice(CellState& state, int cell);
    int GetMask(CellState& state, int cell, void* value, void* extra);
    static void ReleaseMask(CellState& state);
    static void TraceMask(CellState& state, int cell);

    CVView& m_owner;
    std::vector<std::unique_ptr<CellState>> m_cells;
    SliceSource m_source;
    int m_held = -1;
    bool m_quiet = false; // a layer draws or takes an event: its notices ask for no drawing
};
