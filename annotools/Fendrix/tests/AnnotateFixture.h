// A cell view with its annotation layer over a parameter set that keeps real annotation
// elements and converts points by a zoom and a pan, with the host objects the managers ask.
#pragma once

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "Fendrix/VUIWholeAnnotateManager.h"
#include "api/annotation/AnnotationToolIds.h"
#include "api/config/VProperties.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VAnnotateClipboard.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VView.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace annotatetest {

// The current state of the 2D unit's group: the tool and its group.
class Tools : public CVStateVariables {
public:
    int EnableState(int, int) override { return 0; }
    // The answer exists only for id 1 and needs both pointers: the group goes through value and
    // the tool through extra. Any other call gets 0 and writes nothing, while 2 reports success,
    // the same code the other objects here use.
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (id != 1 || value == nullptr || extra == nullptr)
            return 0;
        *static_cast<unsigned int*>(value) = group;
        *static_cast<unsigned int*>(extra) = tool;
        return 2;
    }
    // The defaults put a fresh host into arrow drawing, so a test can drag at once and calls
    // Choose only to switch.
    unsigned int group = 10200;
    unsigned int tool = corbant::kToolArrow;
};

// Image index -> its elements; window = image * zoom + pan.
class ViewParam : public CVParameter {
public:
    // The id packs a parameter number with an image index. The view and geometry parameters are
    // the same for every index and are answered here; what is left goes to the annotation set of
    // the indexed image. The cases write through value without a check, so callers must pass
    // storage of the matching type.
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int param = CVParamIDGen::FetchID(id);
        const int index = CVParamIDGen::FetchParamIndex(id);
        switch (param) {
        case corbant::kView2DFirstImage:
            *static_cast<int*>(value) = base;
            return 2;
        case corbant::kImage2DFrameIndex:
            *static_cast<int*>(value) = 0;
            return 2;
        case corbant::kView2DShowAnnotation:
            *static_cast<int*>(value) = shown;
            return 2;
        case corbant::kImage2DPixelSpacing:
            *static_cast<CVPoint2D<double>*>(value) = spacing;
            return 2;
        case corbant::kImage2DAspect:
            *static_cast<CVPoint2D<double>*>(value) = aspect;
            return 2;
        // Here extra is the input point and value the output, both three doubles. With the default
        // zoom and pan, window x 110 becomes (110 - 10) / 2 = 50, and image x 50 becomes 50 * 2 +
        // 10 = 110. Zoom divides on the way to the image, so a test must not set it to 0.
        case corbant::kImage2DViewToImage:
        case corbant::kImage2DImageToView: {
            const auto* in = static_cast<const double*>(extra);
            auto* out = static_cast<double*>(value);
            for (int k = 0; k < 2; ++k)
                out[k] = param == corbant::kImage2DImageToView ? in[k] * zoom + pan[k] : (in[k] - pan[k]) / zoom;
            // The third coordinate passes through unscaled, so a round trip keeps it too.
            out[2] = in[2];
            return 2;
        }
        default:
            return Images(index).GetParam(id, value, extra);
        }
    }
    // The parameter number is logged before the call is forwarded, so written also lists writes
    // that the image's set refuses. A test that calls SetParam on Images(index) directly bypasses
    // this log.
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        written.push_back(CVParamIDGen::FetchID(id));
        return Images(CVParamIDGen::FetchParamIndex(id)).SetParam(id, value, extra);
    }
    // A set is made on the first access to its index, so merely asking Count for an unused image
    // leaves an empty set in the map. The sets sit behind unique_ptr, so a returned reference
    // stays good when further images are added.
    CVParamAnnotate2D& Images(int index)
    {
        auto& slot = images[index];
        if (!slot)
            slot = std::make_unique<CVParamAnnotate2D>(nullptr);
        return *slot;
    }
    int Count(int index) { return Images(index).GetCount(); }
    // The result is null both when there is no element at the position and when its record is of
    // another kind. The pointer is borrowed from the stored element, so callers must not delete
    // it.
    ANNOTATE_ANNOTATION_ARROW* ArrowAt(int index, int position)
    {
        ANNOTATE_INFO* element = Images(index).GetAt(position);
        return element != nullptr ? dynamic_cast<ANNOTATE_ANNOTATION_ARROW*>(element->record) : nullptr;
    }

    std::map<int, std::unique_ptr<CVParamAnnotate2D>> images;
    std::vector<unsigned int> written;
    // Image shown by cell 0; a view's image is base plus its cell, so base 5 shows image 7 in cell
    // 2. Changing it does not tell the manager, which a test has to bring up to date with
    // SyncAnnotate.
    int base = 0;
    int shown = 1;
    double zoom = 2.0;
    double pan[2] = {10.0, 20.0};
    // Pixel spacing (x: between columns) and aspect of every image; 0 for none.
    CVPoint2D<double> spacing{0.0, 0.0};
    CVPoint2D<double> aspect{1.0, 1.0};
};

// Lookup tables in place of the host's relations. An entity or id that was not entered gives null,
// and tests use this: clearing params turns a working view into one without a parameter. The
// pointers are borrowed, and the second argument of each lookup is ignored.
class Relations : public IVRelationManager {
public:
    CVParameter* GetParamSet(IVRelationEntity* entity, int) override
    {
        const auto it = params.find(entity);
        return it != params.end() ? it->second : nullptr;
    }
    CVParameter* GetParamSet(int id, int) override
    {
        const auto it = byId.find(id);
        return it != byId.end() ? it->second.second : nullptr;
    }
    CVView* GetView(int id, int) override
    {
        const auto it = byId.find(id);
        return it != byId.end() ? it->second.first : nullptr;
    }
    // The same window is returned whichever entity asks, null until a test sets it.
    CVWnd* GetWnd(IVRelationEntity*, int) override { return window; }
    IVData* GetData(int id, int) override
    {
        const auto it = data.find(id);
        return it != data.end() ? it->second : nullptr;
    }
    IVData* GetData(IVRelationEntity* entity, int) override
    {
        const auto it = dataOf.find(entity);
        return it != dataOf.end() ? it->second : nullptr;
    }
    CVRenderer* GetEngine(IVRelationEntity* entity, int) override
    {
        const auto it = engines.find(entity);
        return it != engines.end() ? it->second : nullptr;
    }
    std::map<IVRelationEntity*, CVParameter*> params;
    // Relation id -> the data unit, for the measurements of volume views.
    std::map<int, IVData*> data;
    // A view's data unit and its renderer (a reslice's slice), when a test gives them.
    std::map<IVRelationEntity*, IVData*> dataOf;
    std::map<IVRelationEntity*, CVRenderer*> engines;
    // The window of every view, when a test makes one.
    CVWnd* window = nullptr;
    // Relation id -> the view and its parameter, for lookups by the view's key.
    std::map<int, std::pair<CVView*, CVParameter*>> byId;
};

class Options : public CVProperties {
public:
    // An id without a value answers 0 and leaves out untouched, so an option that a test did not
    // set differs from one set to 0. Values are written as int, whatever the id.
    int GetProperty(UINT id, void* out, void*) override
    {
        const auto it = values.find(id);
        if (it == values.end() || out == nullptr)
            return 0;
        *static_cast<int*>(out) = it->second;
        return 2;
    }
    std::map<UINT, int> values;
};

class Properties : public IVPropertyManager {
public:
    // "OPTION" is always present, even when it holds no values, whereas a unit's set exists only
    // after a test has entered it. The returned pointer refers into this object and must not be
    // freed.
    CVProperties* GetProperties(CString name) override
    {
        if (name == L"OPTION")
            return &options;
        const auto it = units.find(name.str());
        return it != units.end() ? &it->second : nullptr;
    }
    Options options;
    // The function units' sets, by unit name, when a test gives them.
    std::map<std::wstring, Options> units;
};

class CellView : public CVView {
public:
    // The state name has to match the name under which Host registers its Tools, or the managers
    // find no current tool and take no events. The 400 by 300 rectangle is the basis for the edge
    // positions that the geometry tests expect.
    explicit CellView(int cell = 0) : CVView(cell)
    {
        m_fuName = L"2D";
        m_stateName = L"2D";
        RECT rect{0, 0, 400, 300};
        CVUIComponent::SetPosition(&rect);
        layer = new CVUIWholeAnnotateManager(this, 0);
        layer->SetPriority(0);
        AddComponent(layer);
    }
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    // Reports success without painting, so the tests need no window for a redraw.
    int ReDrawView(int) override { return 2; }
    CVUIAnnotateManager& Manager() { return *layer->Get2DManager(); }
    CVUIWholeAnnotateManager* layer = nullptr;
};

// The host objects, installed as the library's lookups for the life of the object.
class Host {
public:
    // Current is set first because Lookup is a plain function that reaches the host through it. A
    // Host must exist before the views that use it, and there can be one at a time, since a second
    // would replace the first in Current.
    Host()
    {
        Current() = this;
        tools = new Tools();
        // This is the name that CellView stores in m_stateName.
        states.AddStateVariable(tools, L"2D");
        SetViewerObjectInterfaceUI1(&Lookup);
        SetGlobalObjectInterfaceUI1(&NoGlobal);
        // The measurement calculator finds the views through the imaging library's lookup.
        SetViewerObjectInterface(&Lookup);
    }
    // The lookups are taken away before the state variables are shut down, so library code running
    // during the teardown gets no pointer to a half-closed host. Views have to be destroyed before
    // this runs.
    ~Host()
    {
        SetViewerObjectInterfaceUI1(nullptr);
        SetGlobalObjectInterfaceUI1(nullptr);
        SetViewerObjectInterface(nullptr);
        states.UnInitialize();
        Current() = nullptr;
    }
    // Current holds the address of this object, so a copy would not be the one that the lookups
    // reach.
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static void* NoGlobal(int) { return nullptr; }
    // The result is a pointer to a member of the host, or null for an unknown id or a service that
    // a test switched off. The flags are read at each call, so clearing withClipboard takes effect
    // at once, without building the host again.
    static void* Lookup(int id)
    {
        Host* host = Current();
        if (host == nullptr)
            return nullptr;
        switch (id) {
        case corbant::kViewerRelationManager:
            return &host->relations;
        case corbant::kViewerStateVariablesManager:
            return &host->states;
        case corbant::kViewerPropertyManager:
            return &host->properties;
        case corbant::kViewerAnnotateClipboard:
            return host->withClipboard ? &host->clipboard : nullptr;
        case corbant::kViewerMeasureCalculator:
            return host->withCalculator ? &host->calculator : nullptr;
        case corbant::kViewerTICManager:
            return host->curves;
        default:
            return nullptr;
        }
    }
    // A static inside an inline function is shared by the files that include this header, and
    // needs no definition elsewhere.
    static Host*& Current()
    {
        static Host* current = nullptr;
        return current;
    }
    // A view whose parameter is param.
    std::unique_ptr<CellView> View(ViewParam& param, int cell = 0)
    {
        auto view = std::make_unique<CellView>(cell);
        // Ids start at 1 and follow the number of registered views, so the second view gets 2.
        // Entries are not removed here, which keeps the ids from repeating within one host.
        const int relation = static_cast<int>(relations.byId.size()) + 1;
        view->SetRelationID(relation);
        // The view is entered both by pointer and by id, as the managers may ask either way. This
        // comes before Reset, so whatever Reset looks up for the view is already there. The
        // parameter is borrowed and must outlive the view.
        relations.params[view.get()] = &param;
        relations.byId[relation] = {view.get(), &param};
        view->Manager().Reset();
        return view;
    }
    // The change is seen the next time a manager asks for the tool; nothing is notified and
    // existing selections stay as they are.
    void Choose(unsigned int group, unsigned int tool)
    {
        tools->group = group;
        tools->tool = tool;
    }

    Relations relations;
    CVStateVariablesManager states;
    Tools* tools = nullptr;
    Properties properties;
    CVAnnotateClipboard clipboard;
    bool withClipboard = true;
    CVMeasureCalculator calculator;
    bool withCalculator = true;
    // The time-intensity curve manager, when a test gives one.
    void* curves = nullptr;
};

} // namespace annotatetest
