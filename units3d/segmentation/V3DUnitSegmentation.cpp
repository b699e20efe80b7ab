/*
 * Runs one segmentation layer for each reslice cell, inside a host view that stands for the cell,
 * and answers the layers' parameter requests with that cell's slice, mask and templates. Events
 * are passed on while a segmentation tool is active, and a press that the layer takes captures the
 * moves and the release that follow. Follow marks a slice stale when its plane changes; the next
 * Draw fetches it, has the layer update the mask and then lets it paint. Layers reach the mask
 * through a pair of lock and unlock ids, so each successful lock must be matched by an unlock on
 * the same thread.
 */
#include "units3d/segmentation/V3DUnitSegmentation.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render2d/VUIBasicSegmentManager.h"
#include "api/segmentation/VParamBasicSegment.h"
#include "ui/DC.h"
#include "units3d/view/V3DCellView.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace v3dunitsegmentation {

constexpr unsigned int kSliceImage = 10411;
constexpr unsigned int kMaskLock = 10470;
constexpr unsigned int kMaskUnlock = 10471;
constexpr unsigned int kMaskChanged = 10472;
constexpr unsigned int kSliceNotice = 10473;
constexpr unsigned int kSculptState = 30004;
constexpr unsigned int kSculptKept = 30010;
constexpr int kFirstTool = CVUIBasicSegmentManager::kFirstAttribute;
constexpr int kLastTool = CVUIBasicSegmentManager::kLastAttribute;

bool IsTemplateId(unsigned int id) { return id >= MV_BASIC_SEGMENT_COUNT && id <= MV_BASIC_SEGMENT_ENABLE; }

// A reslice as its segmentation layer sees a view: "MPR", its own function-unit index and
// rectangle. The unit's view routes the events to the layer itself.
class SegmentCell : public CV3DCellView {
public:
    explicit SegmentCell(int index) : CV3DCellView(index, static_cast<Kind>(index))
    {
        m_fuName = L"MPR";
        // The tool is the unit's (the root view's group); the tools' settings are the 2D
        // group's, which the segmentation panel sets.
        m_stateName = L"2D";
        // This index is what CellOf later subtracts from the ids of the layer's requests: cell 2
        // sends 202.
        SetFUIndex(CV3DUnitSegmentation::kFirstCellUnit + index);
        SetInstanceIndex(index);
    }
    // The host takes nothing itself: these overrides return 0 without calling the base view, so
    // drawing and events reach the layer through the calls of CV3DUnitSegmentation.
    int Draw(CDC*) override { return 0; }
    int HitTest(POINT*) override { return 0; }
    int StartDragging(unsigned int, POINT*) override { return 0; }
    int Dragging(unsigned int, POINT*) override { return 0; }
    int EndDragging(unsigned int, POINT*) override { return 0; }
    int Wheel(unsigned int, short, CPoint) override { return 0; }
    int KeyDown(unsigned int, unsigned int, unsigned int) override { return 0; }
    int KeyDown(unsigned int, unsigned int, unsigned int, CPoint) override { return 0; }
    int DClick(unsigned int, CPoint) override { return 0; }
    int Update(CVSubject*, std::uint64_t) override { return 0; }
};

} // namespace v3dunitsegmentation

// While a layer draws or takes an event, its notices of a changed mask ask for no drawing of
// their own: a drawing reloads the objects from the volume, which the layer writes only after
// its notice. The unit's view draws once the event is over.
class CV3DUnitSegmentation::QuietScope {
public:
    // Keeps the earlier value because scopes nest: when a template changes during a press, Update
    // opens a second scope, and its end must leave the flag set for the rest of the press.
    explicit QuietScope(bool& flag) : m_flag(flag), m_kept(flag) { m_flag = true; }
    ~QuietScope() { m_flag = m_kept; }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

private:
    bool& m_flag;
    bool m_kept;
};

// Host and layer are handed over as components, so the cell state keeps plain pointers to them and
// owns just the templates. The templates carry the same function-unit index as the host, which
// lets Update find the cell from their notices.
CV3DUnitSegmentation::CV3DUnitSegmentation(CVView& owner, int cells, SliceSource source) : m_owner(owner), m_source(std::move(source))
{
    for (int i = 0; i < cells; ++i) {
        auto state = std::make_unique<CellState>();
        auto* host = new v3dunitsegmentation::SegmentCell(i);
        host->SetParentFU(owner.GetParentFU());
        host->SetPriority(0);
        owner.AddComponent(host);
        auto* layer = new CVUIBasicSegmentManager(host);
        layer->SetPriority(0);
        host->AddComponent(layer);
        state->host = host;
        state->layer = layer;
        state->templates = std::make_unique<CVParamBasicSegment>(kFirstCellUnit + i, 0);
        state->templates->Valid(1);
        state->templates->Attach(this);
        m_cells.push_back(std::move(state));
    }
}

// Detaches first, so that the templates, destroyed afterwards with m_cells, no longer hold this
// object as an observer. Hosts and layers are left to the owner.
CV3DUnitSegmentation::~CV3DUnitSegmentation()
{
    for (auto& state : m_cells)
        state->templates->Detach(this);
}

// With four cells, 203 gives cell 3, while 199 and 204 give -1, which StateOf and Layer turn into
// null.
int CV3DUnitSegmentation::CellOf(std::uint64_t id) const
{
    const int cell = CVParamIDGen::FetchFUIndex(id) - kFirstCellUnit;
    return cell >= 0 && cell < Count() ? cell : -1;
}

CV3DUnitSegmentation::CellState* CV3DUnitSegmentation::StateOf(int cell) const
{
    return cell >= 0 && cell < Count() ? m_cells[static_cast<size_t>(cell)].get() : nullptr;
}

CVUIBasicSegmentManager* CV3DUnitSegmentation::Layer(int cell) const
{
    CellState* state = StateOf(cell);
    return state != nullptr ? state->layer : nullptr;
}

// Asks the layer of cell 0 on behalf of all cells, since they share the unit's tool. Without cells
// it is false.
bool CV3DUnitSegmentation::Active()
{
    CVUIBasicSegmentManager* layer = Layer(0);
    return layer != nullptr && layer->IsValidToolAttribute() != 0;
}

void CV3DUnitSegmentation::Place(int cell, const RECT& rect)
{
    CellState* state = StateOf(cell);
    if (state == nullptr)
        return;
    RECT placed = rect;
    // The qualified name calls CVView's own version directly and passes by any override in the
    // host's class. The rectangle set here is the one Draw clips to.
    state->host->CVView::SetPosition(&placed, 0);
    state->layer->SetPosition(&placed);
}

void CV3DUnitSegmentation::Follow(int cell, const std::vector<double>& plane)
{
    CellState* state = StateOf(cell);
    if (state == nullptr)
        return;
    const std::lock_guard<std::recursive_mutex> guard(state->maskLock);
    // Compares the numbers exactly and only marks the slice stale, so several moves of the plane
    // between two drawings cost a single reslice.
    if (state->plane != plane)
        state->fresh = false;
    state->plane = plane;
}

// When the source has no plane or its sizes disagree, the old slice and mask stay and fresh is not
// set, so the next request tries again. Some callers already hold maskLock, which is why it has to
// be recursive.
bool CV3DUnitSegmentation::TakeSlice(CellState& state, int cell)
{
    std::vector<std::int16_t> pixels;
    int width = 0, height = 0;
    if (!m_source || !m_source(cell, pixels, width, height) || width < 1 || height < 1 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    const std::lock_guard<std::recursive_mutex> guard(state.maskLock);
    state.pixels = std::move(pixels);
    // A mask of unchanged size keeps its old bits until the layer rewrites them. A new size may
    // move the buffer, so a pointer from GetMask is valid only while its lock is held.
    if (state.width != width || state.height != height)
        state.mask.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    state.width = width;
    state.height = height;
    state.fresh = true;
    return true;
}

int CV3DUnitSegmentation::Press(int cell, unsigned int flags, POINT* point)
{
    const QuietScope quiet(m_quiet);
    CVUIBasicSegmentManager* layer = Layer(cell);
    if (layer == nullptr || point == nullptr || !Active())
        return 0;
    const int result = layer->StartDragging(flags, point);
    // A press that the layer declines also ends any earlier capture.
    m_held = result >= 2 ? cell : -1;
    return result >= 2 ? 2 : 0;
}

int CV3DUnitSegmentation::Move(int cell, unsigned int flags, POINT* point)
{
    const QuietScope quiet(m_quiet);
    const int target = m_held >= 0 ? m_held : cell;
    CVUIBasicSegmentManager* layer = Layer(target);
    if (layer == nullptr || point == nullptr || !Active())
        return 0;
    const int result = layer->Dragging(flags, point);
    // During a capture the move counts as taken even if the layer ignored it. A drag begun in cell
    // 1 that strays over cell 3 still goes to the layer of cell 1.
    return m_held >= 0 || result >= 2 ? 2 : 0;
}

int CV3DUnitSegmentation::Release(int cell, unsigned int flags, POINT* point)
{
    const QuietScope quiet(m_quiet);
    const int target = m_held >= 0 ? m_held : cell;
    // Cleared before the checks, so the capture ends even when the tool has been switched off
    // during the drag.
    m_held = -1;
    CVUIBasicSegmentManager* layer = Layer(target);
    if (layer == nullptr || point == nullptr || !Active())
        return 0;
    return layer->EndDragging(flags, point) >= 2 ? 2 : 0;
}

int CV3DUnitSegmentation::Key(int cell, unsigned int key, unsigned int repeat, unsigned int flags)
{
    const QuietScope quiet(m_quiet);
    CVUIBasicSegmentManager* layer = Layer(cell);
    return layer != nullptr && Active() && layer->KeyDown(key, repeat, flags) >= 2 ? 2 : 0;
}

int CV3DUnitSegmentation::Wheel(int cell, unsigned int flags, short delta, CPoint point)
{
    const QuietScope quiet(m_quiet);
    CVUIBasicSegmentManager* layer = Layer(cell);
    return layer != nullptr && Active() && layer->Wheel(flags, delta, point) >= 2 ? 2 : 0;
}

void CV3DUnitSegmentation::Draw(CDC* dc, int cell)
{
    CellState* state = StateOf(cell);
    if (state == nullptr || dc == nullptr || !Active())
        return;
    const QuietScope quiet(m_quiet);
    int lower = 0, upper = 0;
    state->layer->GetThreshold(&lower, &upper);
    bool fresh = false;
    {
        // Held just long enough to read the flag; the layer is called below without it.
        const std::lock_guard<std::recursive_mutex> guard(state->maskLock);
        fresh = state->fresh;
    }
    // A new plane takes the thresholds and the objects anew; a new window the thresholds; the
    // objects every time, as another cell may have changed them.
    if (!fresh) {
        if (TakeSlice(*state, cell))
            state->layer->MaskUpdate(101, 1);
    } else if (lower != state->lower || upper != state->upper) {
        // If the thresholds go from 100..300 to 150..300 on the same plane, this branch runs once;
        // the next drawing finds them equal and refreshes the objects alone.
        state->layer->MaskUpdate(102, 1);
        state->layer->MaskUpdate(104, 1);
    } else {
        state->layer->MaskUpdate(104, 1);
    }
    state->lower = lower;
    state->upper = upper;
    // A layer draws on the unit's window: what it draws stays in its own cell.
    const int saved = dc->SaveDC();
    const CRect cellRect = state->host->GetPosition();
    // Intersecting can only shrink the clip region, so the saved state has to be restored
    // afterwards or the other cells would be cut off.
    dc->IntersectClipRect(&cellRect);
    state->layer->Draw(dc);
    dc->RestoreDC(saved);
    TraceMask(*state, cell);
}

void CV3DUnitSegmentation::TraceMask(CellState& state, int cell)
{
    // The mask's counts of the threshold, object and protected bits, for the traces of a run
    // under test.
    const std::lock_guard<std::recursive_mutex> guard(state.maskLock);
    int counts[3] = {0, 0, 0};
    // A byte can count more than once: 0x03 adds to both the threshold and the object count, so
    // the three may sum to more than the number of pixels.
    for (const unsigned char byte : state.mask) {
        counts[0] += (byte & 0x01) != 0 ? 1 : 0;
        counts[1] += (byte & 0x02) != 0 ? 1 : 0;
        counts[2] += (byte & 0x08) != 0 ? 1 : 0;
    }
    ZeltoTraceEx(L"units3d segment mask %d %d %d %d %d %d\n", cell, state.width, state.height, counts[0], counts[1],
                 counts[2]);
}


// Returns with maskLock still held when there is a mask, so that no other thread can resize it
// while the caller uses the pointer. Gets may nest on one thread; depth counts them, and two gets
// need two unlocks.
int CV3DUnitSegmentation::GetMask(CellState& state, int cell, void* value, void* extra)
{
    if (value == nullptr)
        return 0;
    state.maskLock.lock();
    state.holder = std::this_thread::get_id();
    ++state.depth;
    if (!state.fresh && state.mask.empty())
        TakeSlice(state, cell);
    *static_cast<unsigned char**>(value) = state.mask.empty() ? nullptr : state.mask.data();
    // The extra argument, if given, must have room for two ints: width, then height.
    if (extra != nullptr) {
        static_cast<int*>(extra)[0] = state.width;
        static_cast<int*>(extra)[1] = state.height;
    }
    // A mask that is not there holds no lock.
    if (state.mask.empty())
        ReleaseMask(state);
    // The result is 2 even when the pointer handed out is null, so a caller must test the pointer
    // itself.
    return 2;
}

void CV3DUnitSegmentation::ReleaseMask(CellState& state)
{
    // The order matters: depth is guarded by maskLock, and it is read only once the holder check
    // has shown that this thread has the lock.
    if (state.holder.load() != std::this_thread::get_id() || state.depth == 0)
        return;
    // The holder is cleared while the lock is still held; after the unlock, it could wipe out the
    // id of the next thread to take it.
    if (--state.depth == 0)
        state.holder = std::thread::id();
    state.maskLock.unlock();
}

// The return value tells whether the id belongs to a layer, and result carries the answer. An id
// that returns false leaves result untouched.
bool CV3DUnitSegmentation::Param(bool set, int cell, std::uint64_t id, void* value, void* extra, int& result)
{
    namespace seg = v3dunitsegmentation;
    CellState* state = StateOf(cell);
    if (state == nullptr)
        return false;
    const unsigned int which = CVParamIDGen::FetchID(id);
    if (seg::IsTemplateId(which)) {
        result = set ? state->templates->SetParam(id, value, extra) : state->templates->GetParam(id, value, extra);
        return true;
    }
    switch (which) {
    case seg::kSliceImage: {
        if (set || value == nullptr)
            return false;
        auto* image = static_cast<_IMAGE_2D*>(value);
        *image = _IMAGE_2D{};
        const std::lock_guard<std::recursive_mutex> guard(state->maskLock);
        if (!state->fresh)
            TakeSlice(*state, cell);
        if (!state->pixels.empty()) {
            const size_t bytes = state->pixels.size() * sizeof(std::int16_t);
            // The caller gets a copy of its own, and nothing here keeps or frees it. If the
            // allocation fails, pixels is null although the sizes are filled in; without a slice
            // the whole image stays zeroed.
            auto* copy = new (std::nothrow) unsigned char[bytes];
            if (copy != nullptr)
                std::memcpy(copy, state->pixels.data(), bytes);
            image->pixels = copy;
            image->bytesPerPixel = 2;
            image->width = state->width;
            image->height = state->height;
        }
        result = 2;
        return true;
    }
    case seg::kMaskLock:
        result = set ? 0 : GetMask(*state, cell, value, extra);
        return true;
    case seg::kMaskUnlock:
        // Only the holder's thread lets go: a stray unlock changes nothing.
        ReleaseMask(*state);
        result = 0;
        return true;
    case seg::kMaskChanged:
    case seg::kSliceNotice:
        // Outside a quiet scope no drawing is due to follow, so the notice has to ask for one.
        if (!m_quiet)
            m_owner.ReDrawView(-1);
        result = 2;
        return true;
    // No sculpt is kept here: the state reads as 0 and the kept mask below as null. Sets are
    // dropped but still reported as handled.
    case seg::kSculptState:
        if (!set && value != nullptr)
            *static_cast<int*>(value) = 0;
        result = set ? 0 : 2;
        return true;
    case seg::kSculptKept:
        if (!set && value != nullptr)
            *static_cast<const unsigned char**>(value) = nullptr;
        result = 0;
        return true;
    default:
        return false;
    }
}

// An id outside the cells' range finds no layer and gives 0. The quiet scope keeps mask notices
// raised by the layer's update from asking for a drawing.
int CV3DUnitSegmentation::Update(CVSubject* subject, std::uint64_t packedId)
{
    const QuietScope quiet(m_quiet);
    CVUIBasicSegmentManager* layer = Layer(CellOf(packedId));
    return layer != nullptr ? layer->Update(subject, packedId) : 0;
}
