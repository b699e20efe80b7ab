// A cell view over a parameter that keeps the display shutters and the glass steps of each
// image in view coordinates, with a data unit of a given number of images and the host
// objects the overlay tools ask.
#pragma once

#include "Fendrix/FendrixEntry.h"
#include "api/config/VProperties.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVScoutManager.h"
#include "api/framework/MagicGlassParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/ShutterParamIds.h"
#include "api/framework/VFreehandLine.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace overlaytest {

// Answers every query for the active tool from two plain fields, so a test switches tools by
// assigning tool, for example 10129 before a rectangle drag and 10101 afterwards.
class Tools : public CVStateVariables {
public:
    int EnableState(int, int) override { return 0; }
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        // Both out pointers must be given: value receives the group and extra the tool. Otherwise
        // 0 comes back and neither is written.
        if (id != 1 || value == nullptr || extra == nullptr)
            return 0;
        *static_cast<unsigned int*>(value) = group;
        *static_cast<unsigned int*>(extra) = tool;
        return 2;
    }
    unsigned int group = 10100;
    unsigned int tool = 10101;
};

// Each kind has a flag apart from its geometry. Switching a kind off clears only the flag, so the
// old coordinates stay behind and mean nothing while the flag is 0.
struct Shapes {
    int ellipseOn = 0;
    RECT ellipse{0, 0, 0, 0};
    int rectangleOn = 0;
    RECT rectangle{0, 0, 0, 0};
    int polylineOn = 0;
    CVFreehandLine polyline;
};

// The shutters of every image, kept as the components hand them over; a box under 3 pixels a
// side or a polygon of fewer than 3 vertices is refused, as the real parameter refuses them.
class ShutterParam : public CVParameter {
public:
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int param = CVParamIDGen::FetchID(id);
        const int index = CVParamIDGen::FetchParamIndex(id);
        // The map creates the entry on first access, even for a read, so an image never written
        // reads as having every shape off.
        Shapes& s = shapes[index];
        switch (param) {
        case corbant::kView2DFirstImage:
            *static_cast<int*>(value) = base;
            return 2;
        case corbant::kImage2DStateFlag:
            *static_cast<int*>(value) = stateFlag;
            return 2;
        case corbant::kShutterEllipse:
        case corbant::kShutterRectangle: {
            const bool ellipse = param == corbant::kShutterEllipse;
            // The box is copied only while its kind is on, yet 2 is returned either way. Callers
            // must look at the flag in extra, because value keeps its old content when the shape
            // is off.
            if ((ellipse ? s.ellipseOn : s.rectangleOn) != 0 && value != nullptr)
                *static_cast<RECT*>(value) = ellipse ? s.ellipse : s.rectangle;
            if (extra != nullptr)
                *static_cast<int*>(extra) = ellipse ? s.ellipseOn : s.rectangleOn;
            return 2;
        }
        case corbant::kShutterPolyline:
            if (s.polylineOn != 0 && value != nullptr)
                *static_cast<CVFreehandLine*>(value) = s.polyline;
            if (extra != nullptr)
                *static_cast<int*>(extra) = s.polylineOn;
            return 2;
        case corbant::kImage2DRegions:
            // Copies are appended to the caller's vector, which owns them and is not cleared
            // first; dicom itself stays intact for the next read.
            for (const _DICOM_SHUTTER& shape : dicom)
                static_cast<std::vector<std::unique_ptr<_DICOM_SHUTTER>>*>(value)->push_back(
                    std::make_unique<_DICOM_SHUTTER>(shape));
            return 2;
        case corbant::kImage2DViewToImage:
        // Here extra is the input point and value the output. With zoom 2 and pan {10, 20}, image
        // (50, 40) becomes view (110, 100), and the inverse gives (50, 40) again. The third
        // coordinate passes through, and zoom must not be 0.
        case corbant::kImage2DImageToView: {
            // view = image * zoom + pan
            const auto* in = static_cast<const double*>(extra);
            auto* out = static_cast<double*>(value);
            for (int k = 0; k < 2; ++k)
                out[k] = param == corbant::kImage2DImageToView ? in[k] * zoom + pan[k] : (in[k] - pan[k]) / zoom;
            out[2] = in[2];
            return 2;
        }
        case corbant::kGlassSize:
            *static_cast<int*>(value) = glassSize;
            return 2;
        case corbant::kGlassMagnification:
            *static_cast<int*>(value) = glassZoom;
            return 2;
        default:
            return 0;
        }
    }
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int param = CVParamIDGen::FetchID(id);
        const int index = CVParamIDGen::FetchParamIndex(id);
        // Logged before any check, so refused shapes and ids without a case appear too. An empty
        // list therefore proves that nothing was written at all.
        written.emplace_back(param, index);
        Shapes& s = shapes[index];
        switch (param) {
        case corbant::kShutterEllipse:
        case corbant::kShutterRectangle: {
            const RECT r = *static_cast<const RECT*>(value);
            // The absolute differences let swapped edges through, and the box is stored exactly as
            // given, so normalising is left to the caller. {10, 10, 11, 60} is 1 wide and refused;
            // a side of exactly 3 is accepted.
            if (std::abs(r.right - r.left) < 3 || std::abs(r.bottom - r.top) < 3)
                return 0;
            // Resetting the whole entry switches the other kinds off, which keeps at most one kind
            // on per image. It comes after the size check, so a refused box leaves the previous
            // shutter in place.
            s = Shapes{};
            (param == corbant::kShutterEllipse ? s.ellipse : s.rectangle) = r;
            (param == corbant::kShutterEllipse ? s.ellipseOn : s.rectangleOn) = 1;
            return 2;
        }
        case corbant::kShutterPolyline: {
            const auto* line = static_cast<const CVFreehandLine*>(value);
            if (line->GetNumPoint() < 3)
                return 0;
            s = Shapes{};
            s.polyline = *line;
            s.polylineOn = 1;
            return 2;
        }
        // The off ids never read value, and they leave the other kinds of the image as they are.
        case corbant::kShutterEllipseOff: s.ellipseOn = 0; return 2;
        case corbant::kShutterRectangleOff: s.rectangleOn = 0; return 2;
        case corbant::kShutterPolylineOff: s.polylineOn = 0; return 2;
        // The value is a step added to the running sum, not a new size: +4 followed by -4 ends at
        // 0. The sum is shared by all indices, unlike the shutters.
        case corbant::kGlassSize: glassSize += *static_cast<int*>(value); return 2;
        case 10002:
            scrolled.push_back(*static_cast<int*>(value));
            // Later reads of the first image see the new page: base 4 and a step of 3 give 7.
            // Nothing limits the result to the number of images.
            base += scrolled.back();  // the view pages by the step
            return 2;
        case corbant::kGlassMagnification: glassZoom += *static_cast<int*>(value); return 2;
        case corbant::kGlassPosition:
            glassAt = POINT{static_cast<int*>(value)[0], static_cast<int*>(value)[1]};
            return 2;
        default:
            // Unlike a read, a write of an unlisted id succeeds. Tests find such requests, 10460
            // for instance, in written.
            return 2;
        }
    }
    // The ids written, in order, at their parameter index.
    std::vector<std::pair<unsigned int, int>> written;
    // Keyed by the parameter index, the view's first image plus the cell's id: base 4 and cell 3
    // use entry 7.
    std::map<int, Shapes> shapes;
    // The image's own shutters in view coordinates, as the 2D parameter hands them out.
    std::vector<_DICOM_SHUTTER> dicom;
    int base = 0;
    int stateFlag = 0;
    int glassSize = 0;
    int glassZoom = 0;
    double zoom = 2.0;
    double pan[2] = {10.0, 20.0};
    // The scroll steps asked of the view (10002).
    std::vector<int> scrolled;
    // Stays at -1, -1 until a position is written.
    POINT glassAt{-1, -1};
};

// A data unit that only knows how many images it holds.
class Images : public CVDataUnit {
public:
    explicit Images(int count) { m_nRows = count; }
};

// Hands out the same parameter and unit whatever entity or index is asked for. It owns neither;
// both point at members of the Host.
class Relations : public IVRelationManager {
public:
    CVParameter* GetParamSet(IVRelationEntity*, int) override { return param; }
    IVData* GetData(IVRelationEntity*, int) override { return unit; }
    CVParameter* param = nullptr;
    IVData* unit = nullptr;
};

// The localizer's shared point, kept under its keys.
class Scouts : public IVScoutManager {
public:
    int RegisterScoutLineText(CString, CVDataInstanceInfo*) override { return 0; }
    int SetLocalizerPoint(CVPoint3D<double> p, CString key1, CString key2) override
    {
        point = p;
        study = key1;
        frame = key2;
        ++sets;
        return 2;
    }
    int GetLocalizerPoint(CVPoint3D<double>* out, CString key1, CString) override
    {
        // Only the first key takes part in the lookup; the second is stored for tests to inspect.
        // The count keeps the default point from being handed out before one was set.
        if (sets == 0 || key1 != study)
            return 0;
        *out = point;
        return 1;
    }
    CVPoint3D<double> point;
    CString study;
    CString frame;
    int sets = 0;
};

// Id 12028 travels as a double and every other id as an int. The pointers are untyped, so a caller
// must pass the type that belongs to the id.
class Settings : public CVProperties {
public:
    int GetProperty(UINT id, void* out, void*) override
    {
        if (id == 12028) {
            // Until a zoom is stored the read fails and leaves out untouched, despite the 2.0 in
            // the field. Ids missing from the map behave likewise.
            if (!hasZoom)
                return 0;
            *static_cast<double*>(out) = zoom;
            return 2;
        }
        const auto it = values.find(id);
        if (it == values.end() || out == nullptr)
            return 0;
        *static_cast<int*>(out) = it->second;
        return 2;
    }
    int SetProperty(UINT id, void* in, void*) override
    {
        if (id == 12028)
            zoom = *static_cast<double*>(in), hasZoom = true;
        else
            values[id] = *static_cast<int*>(in);
        return 2;
    }
    int UpdatePropertyXML() override
    {
        // Nothing is saved; the count lets a test tell a close that wrote settings back from one
        // that did not.
        ++writes;
        return 2;
    }
    std::map<UINT, int> values;
    double zoom = 2.0;
    bool hasZoom = false;
    int writes = 0;
};

class Properties : public IVPropertyManager {
public:
    CVProperties* GetProperties(CString name) override { return name == L"2D" ? &settings : nullptr; }
    Settings settings;
};

// A 400 x 300 cell whose names match the "2D" key under which Host registers the tools and
// Properties hands out the settings.
class CellView : public CVView {
public:
    explicit CellView(int cell = 0) : CVView(cell)
    {
        m_fuName = L"2D";
        m_stateName = L"2D";
        RECT rect{0, 0, 400, 300};
        // The qualified call runs the base version directly, bypassing any override further down.
        CVUIComponent::SetPosition(&rect);
    }
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    int ReDrawView(int) override { return 2; }
};

// Wires the doubles together and publishes them through the lookup functions. Only one may live at
// a time, because all lookups go through a single static slot. Declare it before the views, so
// that they are destroyed while lookups still work.
class Host {
public:
    explicit Host(int images = 1) : unit(images)
    {
        Current() = this;
        tools = new Tools();
        states.AddStateVariable(tools, L"2D");
        // Tests may assign a fresh ShutterParam to param, since assignment keeps the address
        // stored here.
        relations.param = &param;
        relations.unit = &unit;
        SetViewerObjectInterfaceUI1(&Lookup);
        SetGlobalObjectInterfaceUI1(&NoGlobal);
        SetViewerObjectInterface(&Lookup);
    }
    ~Host()
    {
        // Lookups are withdrawn before the state variables are torn down, so none can reach a
        // half-destroyed host.
        SetViewerObjectInterfaceUI1(nullptr);
        SetGlobalObjectInterfaceUI1(nullptr);
        SetViewerObjectInterface(nullptr);
        states.UnInitialize();
        Current() = nullptr;
    }
    // A copy would carry pointers into the other host's members.
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static void* NoGlobal(int) { return nullptr; }
    static void* Lookup(int id)
    {
        Host* host = Current();
        if (host == nullptr)
            return nullptr;
        switch (id) {
        case corbant::kViewerRelationManager:
            // Read at each lookup, so a test can take the relation manager away at any moment.
            return host->withRelations ? &host->relations : nullptr;
        case corbant::kViewerStateVariablesManager:
            return &host->states;
        case corbant::kViewerPropertyManager:
            return &host->properties;
        case corbant::kViewerScoutManager:
            // The cast fixes the address before the type is lost in void*; whoever casts back must
            // use IVScoutManager.
            return static_cast<IVScoutManager*>(&host->scouts);
        default:
            return nullptr;
        }
    }
    // A static inside a member function needs no separate definition, so the header alone is
    // enough.
    static Host*& Current()
    {
        static Host* current = nullptr;
        return current;
    }
    // Adds the component to the view, which owns it from then on.
    template <class T>
    T* Attach(CellView& view, T* component)
    {
        component->SetPriority(0);
        view.AddComponent(component);
        return component;
    }

    ShutterParam param;
    Images unit;
    Relations relations;
    bool withRelations = true;
    CVStateVariablesManager states;
    // Kept only so tests can change the active tool; the object is handed to states, and Host does
    // not delete it.
    Tools* tools = nullptr;
    Properties properties;
    Scouts scouts;
};

} // namespace overlaytest
