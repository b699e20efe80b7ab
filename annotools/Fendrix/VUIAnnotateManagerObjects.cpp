// The manager's factory, the rebuild of its objects from the annotation parameter and its
// reactions to parameter notifications.
#include "Fendrix/VUIAnnotateManager.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateArrow.h"
#include "Fendrix/VUIAnnotation2D.h"
#include "Fendrix/VUIAnnotation3D.h"
#include "Fendrix/VUIAnnotateMemo.h"
#include "Fendrix/VUIAnnotateMarking.h"
#include "Fendrix/VUIAnnotateCircle.h"
#include "Fendrix/VUIAnnotateCurve.h"
#include "Fendrix/VUIAnnotateEllipse.h"
#include "Fendrix/VUIAnnotateFreehand.h"
#include "Fendrix/VUIAnnotateInterpolated.h"
#include "Fendrix/VUIAnnotateLine2D.h"
#include "Fendrix/VUIAnnotateMultipleCircle.h"
#include "Fendrix/VUIAnnotatePoint.h"
#include "Fendrix/VUIAnnotateRectangle.h"
#include "Fendrix/VUIAnnotatePolyline.h"
#include "Fendrix/VUIAnnotateText.h"
#include "Fendrix/VUIAnnotateArrow3D.h"
#include "Fendrix/VUIAnnotateStraightArrow.h"
#include "Fendrix/VUIMeasureAngle.h"
#include "Fendrix/VUIMeasureTable.h"
#include "Fendrix/VUIMeasureAreaCircle.h"
#include "Fendrix/VUIMeasureAreaEllipse.h"
#include "Fendrix/VUIMeasureAreaFreehand.h"
#include "Fendrix/VUIMeasureAreaRectangle.h"
#include "Fendrix/VUIMeasureAcetabularAngle.h"
#include "Fendrix/VUIMeasureCardiothoracicRatio.h"
#include "Fendrix/VUIMeasureCardiothoracicRatio2.h"
#include "Fendrix/VUIMeasureCenterLine.h"
#include "Fendrix/VUIMeasureCenterLineAngle.h"
#include "Fendrix/VUIMeasureCobbAngle.h"
#include "Fendrix/VUIMeasureLimbLD.h"
#include "Fendrix/VUIMeasureCurve2D.h"
#include "Fendrix/VUIMeasureLine2D.h"
#include "Fendrix/VUIMeasureLine3D.h"
#include "Fendrix/VUIMeasureCurve3D.h"
#include "Fendrix/VUIMeasureProfile.h"
#include "Fendrix/VUIMeasureMultipleCobbAngle.h"
#include "Fendrix/VUIMeasureParallelLine.h"
#include "Fendrix/VUICopy2ClipboardRegion.h"
#include "Fendrix/VUIMeasureRatio.h"
#include "Fendrix/VUIMeasureSpineBalance.h"
#include "Fendrix/VUIMeasureSpineCobbAngle.h"
#include "Fendrix/VUIMeasureSpinePelvicIncidenceAngle.h"
#include "Fendrix/VUIMeasureStraightLine2D.h"
#include "Fendrix/VUIMeasureTorsiometer.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/annotation/AnnotationToolIds.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/framework/IVParameter.h"
#include "api/host/ObjectIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/VSubject.h"
#include "api/render2d/VView.h"
#include "api/framework/VStateVariables.h"
#include "ui/User.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

namespace vuiannotatemanagerobjects {

// The top bit of the key state says the key is down; the low bit is the toggle state and must be
// masked away. GetKeyState reflects the input message being handled, so this matches the press
// that starts the drawing.
bool ShiftDown()
{
    return (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

// Lets the notification code test an id against a short list in one expression.
bool OneOf(unsigned int id, std::initializer_list<unsigned int> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The geometry code has its own function with the same three names. A unit added to one needs
// adding to the other, or conversions and notifications would disagree about it.
bool IsFlat(const CString& unit)
{
    return unit == L"2D" || unit == L"FMX" || unit == L"Mammo";
}

// The 3D-mode manager's objects for a tool; null for the tools it does not make.
std::unique_ptr<CVUIAnnotate> Make3DTool(CVUIAnnotateManager* manager, int tool, int id, bool& selectFirst)
{
    // This switch can raise selectFirst but does not lower it, and so relies on CreateByTool
    // having cleared it before the call.
    switch (tool) {
    case corbant::kToolArrow:
        return std::make_unique<CVUIAnnotateArrow>(manager, id);
    case corbant::kToolArrow3D:
        return std::make_unique<CVUIAnnotateArrow3D>(manager, id);
    // A plain note of the view in 3D mode: the memo's tool makes one as well.
    case corbant::kToolText:
    case corbant::kToolMemo:
        return std::make_unique<CVUIAnnotation2D>(manager, id);
    case corbant::kToolText3D:
        return std::make_unique<CVUIAnnotation3D>(manager, id);
    case corbant::kToolLine3D:
        return std::make_unique<CVUIMeasureLine3D>(manager, id);
    case corbant::kToolCurve3D:
        // As the 2D curve: the press that starts it places its first point.
        selectFirst = true;
        return std::make_unique<CVUIMeasureCurve3D>(manager, id);
    // Tools without a 3D object end here, and the press then creates nothing.
    default:
        return nullptr;
    }
}

} // namespace vuiannotatemanagerobjects

// Makes the object for the current tool without adding it to the manager. Mode, Shift key and unit
// can all change the outcome, and null means the tool makes nothing here. When selectFirst comes
// back true, the caller must hand the starting press to the object with Select.
std::unique_ptr<CVUIAnnotate> CVUIAnnotateManager::CreateByTool(unsigned int /*flags*/, int id, bool& selectFirst)
{
    selectFirst = false;
    // Mode 1 has its own, shorter set of tools, and neither the Shift key nor the unit counts
    // there.
    if (m_mode == 1)
        return vuiannotatemanagerobjects::Make3DTool(this, m_currentTool, id, selectFirst);
    switch (m_currentTool) {
    case corbant::kToolText:
        return std::make_unique<CVUIAnnotation2D>(this, id);
    case corbant::kToolMemo:
        return std::make_unique<CVUIAnnotateMemo>(this, id);
    case corbant::kToolMarking:
        return std::make_unique<CVUIAnnotateMarking>(this, id);
    case corbant::kToolArrow:
        // Shift is read once, at the press, and picks another class. Releasing the key later does
        // not turn the object back into the ordinary arrow.
        if (vuiannotatemanagerobjects::ShiftDown())
            return std::make_unique<CVUIAnnotateStraightArrow>(this, id);
        return std::make_unique<CVUIAnnotateArrow>(this, id);
    case corbant::kToolLine:
        if (vuiannotatemanagerobjects::ShiftDown())
            return std::make_unique<CVUIMeasureStraightLine2D>(this, id);
        return std::make_unique<CVUIMeasureLine2D>(this, id);
    case corbant::kToolLineOnVolume:
        return std::make_unique<CVUIMeasureLine2D>(this, id);
    case corbant::kToolAngle:
        return std::make_unique<CVUIMeasureAngle>(this, id);
    case corbant::kToolAreaRectangle:
    case corbant::kToolAreaRectangleStats:
        // Both rectangle tools share one class; the last argument, 1 or 0, tells it which of the
        // two was used.
        return std::make_unique<CVUIMeasureAreaRectangle>(this, id,
                                                          m_currentTool == corbant::kToolAreaRectangleStats ? 1 : 0);
    case corbant::kToolAreaEllipse:
        // Shift turns the ellipse into a circle here, while for kToolCircle below it turns the
        // circle into an ellipse.
        if (vuiannotatemanagerobjects::ShiftDown())
            return std::make_unique<CVUIMeasureAreaCircle>(this, id);
        return std::make_unique<CVUIMeasureAreaEllipse>(this, id);
    case corbant::kToolAreaCircle3D:
        return std::make_unique<CVUIMeasureAreaCircle>(this, id);
    case corbant::kToolAreaFreehand:
        // The press that starts the outline places its first point.
        selectFirst = true;
        return std::make_unique<CVUIMeasureAreaFreehand>(this, id);
    case corbant::kToolCobbAngle:
        return std::make_unique<CVUIMeasureCobbAngle>(this, id);
    case corbant::kToolMultipleCobbAngle:
        return std::make_unique<CVUIMeasureMultipleCobbAngle>(this, id);
    case corbant::kToolSpineCobbAngle:
        return std::make_unique<CVUIMeasureSpineCobbAngle>(this, id);
    case corbant::kToolSpineBalance:
        return std::make_unique<CVUIMeasureSpineBalance>(this, id);
    case corbant::kToolPelvicIncidenceAngle:
        return std::make_unique<CVUIMeasureSpinePelvicIncidenceAngle>(this, id);
    case corbant::kToolTorsiometer:
        if (UnitName() != L"2D")
            return nullptr;
        return std::make_unique<CVUIMeasureTorsiometer>(this, id);
    case corbant::kToolLimbLength: {
        // The unit name is taken from the root view. Without a root it stays empty, matches
        // neither name, and the tool makes nothing.
        CString unit;
        if (auto* root = m_view != nullptr ? dynamic_cast<CVView*>(m_view->GetRoot()) : nullptr)
            root->GetFUName(unit);
        if (unit != L"2D" && unit != L"MPR")
            return nullptr;
        return std::make_unique<CVUIMeasureLimbLD>(this, id);
    }
    case corbant::kToolParallelLine:
        return std::make_unique<CVUIMeasureParallelLine>(this, id);
    case corbant::kToolCenterLine:
    case corbant::kToolCardiothoracicRatio: {
        CString unit;
        if (auto* root = m_view != nullptr ? dynamic_cast<CVView*>(m_view->GetRoot()) : nullptr)
            root->GetFUName(unit);
        if (unit != L"2D" && unit != L"MPR")
            return nullptr;
        // The two tools share the unit test above and part just here, so a change to the test
        // affects both.
        if (m_currentTool == corbant::kToolCardiothoracicRatio)
            return std::make_unique<CVUIMeasureCardiothoracicRatio>(this, id);
        return std::make_unique<CVUIMeasureCenterLine>(this, id);
    }
    case corbant::kToolCardiothoracicRatio2: {
        CString unit;
        if (auto* root = m_view != nullptr ? dynamic_cast<CVView*>(m_view->GetRoot()) : nullptr)
            root->GetFUName(unit);
        // One per image: a second press on a measured image makes nothing.
        const bool measured = std::any_of(m_objects.begin(), m_objects.end(), [](CVUIAnnotate* object) {
            return object != nullptr && object->GetType() == annotatekind::kCTRatio2;
        });
        // Both conditions end in null, so the press is dropped without a message, be it the wrong
        // unit or a second measurement.
        if ((unit != L"2D" && unit != L"MPR") || measured)
            return nullptr;
        return std::make_unique<CVUIMeasureCardiothoracicRatio2>(this, id);
    }
    case corbant::kToolRatio:
        return std::make_unique<CVUIMeasureRatio>(this, id);
    case corbant::kToolCopyRegion:
        return std::make_unique<CVUICopy2ClipboardRegion>(this, id);
    case corbant::kToolAcetabularAngle:
        return std::make_unique<CVUIMeasureAcetabularAngle>(this, id);
    case corbant::kToolCenterLineAngle:
        return std::make_unique<CVUIMeasureCenterLineAngle>(this, id);
    case corbant::kToolProfile: {
        CString unit;
        if (auto* root = m_view != nullptr ? dynamic_cast<CVView*>(m_view->GetRoot()) : nullptr)
            root->GetFUName(unit);
        // Wider than the test for the limb length: the flat units and "MPR" are accepted, the
        // other units refused.
        if (!vuiannotatemanagerobjects::IsFlat(unit) && unit != L"MPR")
            return nullptr;
        return std::make_unique<CVUIMeasureProfile>(this, id);
    }
    case corbant::kToolTable: {
        CString unit;
        if (auto* root = m_view != nullptr ? dynamic_cast<CVView*>(m_view->GetRoot()) : nullptr)
            root->GetFUName(unit);
        if (!vuiannotatemanagerobjects::IsFlat(unit) && unit != L"MPR")
            return nullptr;
        return std::make_unique<CVUIMeasureTable>(this, id);
    }
    case corbant::kToolCircle:
        if (vuiannotatemanagerobjects::ShiftDown())
            return std::make_unique<CVUIAnnotateEllipse>(this, id);
        return std::make_unique<CVUIAnnotateCircle>(this, id);
    case corbant::kToolRectangle:
        return std::make_unique<CVUIAnnotateRectangle>(this, id);
    case corbant::kToolMultipleCircle:
        return std::make_unique<CVUIAnnotateMultipleCircle>(this, id);
    case corbant::kToolPoint:
        return std::make_unique<CVUIAnnotatePoint>(this, id);
    case corbant::kToolPolyline: {
        auto polyline = std::make_unique<CVUIAnnotatePolyline>(this, id);
        // A polyline drawn by hand is put into its drawing state before it is handed over.
        // CreateByKind and CreateByGraphicType do not do this for the objects they rebuild.
        polyline->StartDrawing();
        return polyline;
    }
    case corbant::kToolFreehand:
        // As with the area outline: without the flag the press would start the drag but not be
        // given to the object as a point.
        selectFirst = true;
        return std::make_unique<CVUIAnnotateFreehand>(this, id);
    case corbant::kToolInterpolated:
        selectFirst = true;
        return std::make_unique<CVUIAnnotateInterpolated>(this, id);
    case corbant::kToolCurve:
        // The press that starts the curve places its first point.
        selectFirst = true;
        return std::make_unique<CVUIMeasureCurve2D>(this, id);
    case corbant::kToolCurveAnnotation:
        // The press that starts the curve places its first point.
        selectFirst = true;
        return std::make_unique<CVUIAnnotateCurve>(this, id);
    // CreateNewAnnotate takes the null as "nothing to draw" and answers 0.
    default:
        return nullptr;
    }
}

// Makes the object for a stored annotation. The kind alone decides: Shift key, unit and current
// tool are not consulted, because the choice was made when the annotation was drawn. Kinds and
// tools are separate number ranges, so a new class usually needs a case in both factories.
std::unique_ptr<CVUIAnnotate> CVUIAnnotateManager::CreateByKind(int kind, int id)
{
    switch (kind) {
    case annotatekind::kArrow:
        return std::make_unique<CVUIAnnotateArrow>(this, id);
    case annotatekind::kArrow3D:
        return std::make_unique<CVUIAnnotateArrow3D>(this, id);
    case annotatekind::kStraightArrow:
        return std::make_unique<CVUIAnnotateStraightArrow>(this, id);
    case annotatekind::kMeasureLine:
        return std::make_unique<CVUIMeasureLine2D>(this, id);
    case annotatekind::kMeasureLine3D:
        return std::make_unique<CVUIMeasureLine3D>(this, id);
    case annotatekind::kCurve3D:
        return std::make_unique<CVUIMeasureCurve3D>(this, id);
    // The straight variant has a kind of its own, as the straight arrow has, so it comes back as
    // the same class without the Shift key.
    case annotatekind::kMeasureLine2:
        return std::make_unique<CVUIMeasureStraightLine2D>(this, id);
    case annotatekind::kAngle:
        return std::make_unique<CVUIMeasureAngle>(this, id);
    case annotatekind::kAreaRectangle:
        // The rebuilt rectangle starts with the flag at 0, since the kind does not tell which of
        // the two tools drew it.
        return std::make_unique<CVUIMeasureAreaRectangle>(this, id, 0);
    case annotatekind::kAreaEllipse:
        return std::make_unique<CVUIMeasureAreaEllipse>(this, id);
    case annotatekind::kAreaCircle:
        return std::make_unique<CVUIMeasureAreaCircle>(this, id);
    case annotatekind::kAreaFreehand:
        return std::make_unique<CVUIMeasureAreaFreehand>(this, id);
    case annotatekind::kCobb:
        return std::make_unique<CVUIMeasureCobbAngle>(this, id);
    case annotatekind::kTextBox:
        return std::make_unique<CVUIAnnotation2D>(this, id);
    case annotatekind::kText3D:
        return std::make_unique<CVUIAnnotation3D>(this, id);
    case annotatekind::kMemo:
        return std::make_unique<CVUIAnnotateMemo>(this, id);
    case annotatekind::kMarking:
        return std::make_unique<CVUIAnnotateMarking>(this, id);
    case annotatekind::kMultipleCobb:
        return std::make_unique<CVUIMeasureMultipleCobbAngle>(this, id);
    case annotatekind::kSpineCobb:
        return std::make_unique<CVUIMeasureSpineCobbAngle>(this, id);
    case annotatekind::kSpineBalance:
        return std::make_unique<CVUIMeasureSpineBalance>(this, id);
    case annotatekind::kPelvicIncidence:
        return std::make_unique<CVUIMeasureSpinePelvicIncidenceAngle>(this, id);
    case annotatekind::kLimbLD:
        return std::make_unique<CVUIMeasureLimbLD>(this, id);
    case annotatekind::kParallelLine:
        return std::make_unique<CVUIMeasureParallelLine>(this, id);
    case annotatekind::kCenterLine:
        return std::make_unique<CVUIMeasureCenterLine>(this, id);
    case annotatekind::kCTRatio:
        return std::make_unique<CVUIMeasureCardiothoracicRatio>(this, id);
    case annotatekind::kCTRatio2:
        return std::make_unique<CVUIMeasureCardiothoracicRatio2>(this, id);
    case annotatekind::kAcetabular:
        return std::make_unique<CVUIMeasureAcetabularAngle>(this, id);
    case annotatekind::kRatio:
        return std::make_unique<CVUIMeasureRatio>(this, id);
    case annotatekind::kCenterLineAngle:
        return std::make_unique<CVUIMeasureCenterLineAngle>(this, id);
    // This kind and kLine below have no tool in CreateByTool: such objects come into being here,
    // from stored annotations.
    case annotatekind::kTextObject:
        return std::make_unique<CVUIAnnotateText>(this, id);
    case annotatekind::kLine:
        return std::make_unique<CVUIAnnotateLine2D>(this, id);
    case annotatekind::kMultipleCircle:
        return std::make_unique<CVUIAnnotateMultipleCircle>(this, id);
    case annotatekind::kAnnotationCurve:
        return std::make_unique<CVUIAnnotateCurve>(this, id);
    case annotatekind::kCurve:
        return std::make_unique<CVUIMeasureCurve2D>(this, id);
    case annotatekind::kProfile:
        return std::make_unique<CVUIMeasureProfile>(this, id);
    case annotatekind::kTable:
        return std::make_unique<CVUIMeasureTable>(this, id);
    // An unknown kind makes no object, and AddNewAnnotateUI then reports 0 for that element.
    default:
        return nullptr;
    }
}

// Starts a new annotation at a mouse press: makes the object, adds it and begins the drag with the
// same press. The answer is 2 when a drag was started and 0 otherwise.
int CVUIAnnotateManager::CreateNewAnnotate(unsigned int flags, POINT* point)
{
    if (EntryTest() == 0 || point == nullptr)
        return 0;
    // The next id follows the last object's: after an object with id 4 comes 5, and an empty list
    // starts at 0. This stays unique only while the last object has the highest id.
    const int id = m_objects.empty() ? 0 : m_objects.back()->GetID() + 1;
    bool selectFirst = false;
    std::unique_ptr<CVUIAnnotate> object = CreateByTool(flags, id, selectFirst);
    // The component pointer is taken before ownership moves on. The move hands over the object
    // without relocating it, so the pointer still holds after Append.
    auto* component = dynamic_cast<CVUIComponent*>(object.get());
    // Covers both a tool that made nothing and an object that is no component; in the second case
    // the unique_ptr deletes it on return.
    if (component == nullptr)
        return 0;
    // The press is given to the object before the drag begins, so that its first point is already
    // there when the drag goes on from it.
    if (selectFirst)
        component->Select(point);
    Append(std::move(object));
    component->StartDragging(flags, point);
    return 2;
}

// Shows one stored annotation as an object of this manager. The info and its record stay the
// caller's, and fromOtherView is passed on to the object untouched.
int CVUIAnnotateManager::AddNewAnnotateUI(int id, ANNOTATE_INFO* info, int fromOtherView)
{
    if (info == nullptr || info->record == nullptr)
        return 0;
    // Graphic objects share a single kind; their class depends on the graphic type inside the
    // record, so they take their own route.
    if (info->kind == annotatekind::kGraphic)
        return AddNewAnnotateGraphicObjUI(info);
    CVUIAnnotate* object = Append(CreateByKind(info->kind, id));
    if (object == nullptr)
        return 0;
    // The data is set after the object has joined the manager and the result is not looked at,
    // unlike the graphic objects, where a refusal keeps the object out.
    object->SetAnnotateInfo(info, fromOtherView);
    return 2;
}

// Makes the object for a graphic type from 1 to 7 and null for any other number. The polyline is
// not put into its drawing state, as its points come from the record.
std::unique_ptr<CVUIAnnotate> CVUIAnnotateManager::CreateByGraphicType(int graphicType, int id)
{
    switch (graphicType) {
    case 1:
        return std::make_unique<CVUIAnnotatePoint>(this, id);
    case 2:
        return std::make_unique<CVUIAnnotatePolyline>(this, id);
    case 3:
        return std::make_unique<CVUIAnnotateInterpolated>(this, id);
    case 4:
        return std::make_unique<CVUIAnnotateCircle>(this, id);
    case 7:
        return std::make_unique<CVUIAnnotateFreehand>(this, id);
    case 5:
        return std::make_unique<CVUIAnnotateEllipse>(this, id);
    case 6:
        return std::make_unique<CVUIAnnotateRectangle>(this, id);
    default:
        return nullptr;
    }
}

// A graphic object by its graphic type. An element the object refuses (a shape of the wrong
// form, a fill flag other than 0 or 1) is not shown.
int CVUIAnnotateManager::AddNewAnnotateGraphicObjUI(ANNOTATE_INFO* info)
{
    // The cast accepts a null record and also refuses one of another type, so a single test covers
    // both.
    auto* record = info != nullptr ? dynamic_cast<ANNOTATE_GRAPHIC_OBJECT*>(info->record) : nullptr;
    if (record == nullptr)
        return 0;
    std::unique_ptr<CVUIAnnotate> made = CreateByGraphicType(record->graphicType, info->id);
    // The data is set before Append. An object that refuses it is still owned by the unique_ptr
    // here and is deleted without having been shown.
    if (made == nullptr || made->SetAnnotateInfo(info, 0) == 0)
        return 0;
    return Append(std::move(made)) != nullptr ? 2 : 0;
}

// Throws all objects away and builds them again from the annotation parameter, in the parameter's
// order. Pointers to earlier objects must not be kept across this call. The answer is 2 when there
// is something to redraw.
int CVUIAnnotateManager::SyncAnnotate()
{
    // The lock is recursive because UpdateCommon and UpdateByMode call this method while they
    // already hold it.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const int before = GetComponentCount();
    RemoveAllComponent();
    // The list holds plain pointers to the components, so it has to be emptied together with them.
    m_objects.clear();
    IVParameter* params = ViewParameter();
    // The old objects are gone by this point: without a parameter the manager ends up empty and
    // not unchanged.
    if (params == nullptr)
        return 0;
    const int index = ImageIndex();
    int frame = 0;
    // The frame goes along with each element request as its input, and falls back to 0 when the
    // parameter does not know it.
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DFrameIndex, index), &frame, nullptr) <= 0)
        frame = 0;
    int count = 0;
    // The mode picks the id of the count here and of the elements below. Both must come from the
    // same side, or the loop would run over one list with the length of the other.
    const unsigned int countId = m_mode == 0 ? 11110 : 11111;
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, countId, index), &count, nullptr) <= 0)
        count = 0;
    const unsigned int elementId = m_mode == 0 ? 11112 : 11113;
    for (int i = 0; i < count; ++i) {
        ANNOTATE_INFO element;
        // The info goes into the request already filled: its id says which element is wanted, from
        // 0 to count - 1.
        element.id = i;
        element.kind = -1;
        if (params->GetParam(CVParamIDGen::GenID(CString(), 0, elementId, index), &element, &frame) > 0)
            AddNewAnnotateUI(element.id, &element, 0);
        // Runs for each element, whether it was read, shown or refused. An object must therefore
        // take what it needs during SetAnnotateInfo and not hold on to the record.
        CVParamAnnotate2D::ReleaseRecord(&element);
    }
    // The comparison with the earlier count catches a list that became empty: 3 before and 0 now
    // still needs a redraw, while 0 and 0 does not.
    return GetComponentCount() > 0 || GetComponentCount() != before ? 2 : 0;
}

// Adds the annotation most recently made in 3D to this view without rebuilding the rest. The last
// argument of AddNewAnnotateUI marks it as coming from another view.
int CVUIAnnotateManager::AddNewAnnotateByOtherView()
{
    IVParameter* params = ViewParameter();
    if (params == nullptr)
        return 0;
    ANNOTATE_INFO element;
    int result = 0;
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kAnnotate3DLast, ImageIndex()), &element, nullptr) >
        0)
        result = AddNewAnnotateUI(element.id, &element, 1);
    // Reached on failure as well, so that a record handed out by the parameter is released on both
    // paths.
    CVParamAnnotate2D::ReleaseRecord(&element);
    return result;
}

// ---- notifications ----

int CVUIAnnotateManager::UpdateAllImgData()
{
    // The results are merged with a bitwise or, so one object that changed is enough and the loop
    // still reaches the objects after it.
    int result = 0;
    for (CVUIAnnotate* object : m_objects)
        result |= object->UpdateImgData(1);
    // Flat units report 0 although their objects have just been updated; the other units pass the
    // merged result on.
    return vuiannotatemanagerobjects::IsFlat(UnitName()) ? 0 : result;
}

// Deals with the notifications that mean the same in both modes. Since 0 is a proper result, the
// handled flag and not the return value tells Update whether to look further.
int CVUIAnnotateManager::UpdateCommon(unsigned int id, bool matches, int fuIndex, bool& handled)
{
    using vuiannotatemanagerobjects::OneOf;
    handled = true;
    switch (id) {
    case corbant::kAnnotateDeleteSelected:
    case corbant::kAnnotateDeleteAllInImage: {
        // The popup flag marks the manager whose menu gave the command. Managers without it ignore
        // the deletion, even when the image index matches.
        if (m_popupFlag == 0)
            return 0;
        const int result =
            matches ? (id == corbant::kAnnotateDeleteSelected ? RemoveSelectedAnnotateOnly() : RemoveViewAnnotate())
                    : 0;
        // Cleared even if the index did not match, so one menu command is carried out at most
        // once.
        m_popupFlag = 0;
        return result;
    }
    case corbant::kAnnotateDeleteAllInSeries:
        // The whole series is meant, so neither the popup flag nor the image index is asked for.
        return RemoveViewAnnotate();
    case corbant::kAnnotateCopy:
        return matches ? CopyClipBoardAnnotate() : 0;
    case corbant::kAnnotateProperties:
        if (CVUIAnnotate* selected = GetCurSelAnnotate()) {
            // Set from the selected object before the dialog opens, and switched on for a circle
            // area alone.
            m_measureEnableDiameter = selected->GetType() == annotatekind::kAreaCircle ? 1 : 0;
            if (m_popupFlag != 0)
                PopupProperty();
        }
        // Cleared with or without a selection, or the flag would still be up for a later command.
        m_popupFlag = 0;
        return 0;
    case corbant::kAnnotateImageMarker: {
        IVParameter* params = ViewParameter();
        int flag = 0;
        if (params != nullptr)
            params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DSelected, ImageIndex()), &flag,
                             nullptr);
        // Acts only when this manager's image is selected, and takes away the latest annotation,
        // not the selected one.
        return flag != 0 ? RemoveLatestAnnotateOnly() : 0;
    }
    case corbant::kImage2DNewImage: {
        // Held across the whole rebuild; SyncAnnotate takes the same lock once more, which a
        // recursive mutex allows.
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        if (matches)
            SyncAnnotate();
        return 0;
    }
    default:
        break;
    }
    if (OneOf(id, {10051, 10057, 10103, 34008, 34009, 34010})) {
        // On "MPR" a change that belongs to another FU index does not concern this plane, so the
        // objects are left alone. In the other units the index is not compared.
        if (UnitName() == L"MPR" && m_view != nullptr && fuIndex != m_view->GetFUIndex())
            return 0;
        int result = 0;
        // The mode decides which data is refreshed: image data in mode 1, volume data otherwise.
        for (CVUIAnnotate* object : m_objects)
            result |= m_mode == 1 ? object->UpdateImgData(1) : object->UpdateVolData();
        return vuiannotatemanagerobjects::IsFlat(UnitName()) ? 0 : result;
    }
    // These ids refresh the existing objects and do not read the annotation parameter again, which
    // is cheaper than SyncAnnotate and keeps the object pointers valid.
    if (OneOf(id, {10101, 10102, 10106, 10107, 10116, 10420, 10421, 10460, 38063, 38080, 38097})) {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        return UpdateAllImgData();
    }
    // The default was "handled"; falling through both lists is the one way to hand the id back to
    // Update.
    handled = false;
    return 0;
}

// Deals with the notifications whose ids depend on the mode. Update lets an id through only when
// it stands in that mode's list there, so a case added here needs its id added there.
int CVUIAnnotateManager::UpdateByMode(unsigned int id, bool matches)
{
    using vuiannotatemanagerobjects::OneOf;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_mode == 0) {
        // Removing and clearing are carried out without looking at the image index.
        if (id == corbant::kAnnotate2DRemove)
            return RemoveAnnotateFromParam(corbant::kAnnotate2DRemove);
        if (id == corbant::kAnnotate2DClear)
            return SyncAnnotate();
        // Here the index does count: objects are rebuilt only for a change of this manager's own
        // image. The answer is 0 either way.
        if (OneOf(id, {0, 1, 2, 11, 10002, 10005, 10416, 11126, 31002})) {
            if (matches)
                SyncAnnotate();
            return 0;
        }
        return 0;
    }
    if (id == corbant::kAnnotate3DRemove)
        return RemoveAnnotateFromParam(corbant::kAnnotate3DRemove);
    // In this mode the rebuild is not tied to the image index, and its result goes back to the
    // caller.
    if (OneOf(id, {7, 11, 10416, 11109}))
        return SyncAnnotate();
    if (id == corbant::kAnnotate3DElement || id == corbant::kAnnotate3DLast) {
        IVParameter* params = ViewParameter();
        // Starts at -1, which no id given out by CreateNewAnnotate or SyncAnnotate equals. If the
        // parameter does not answer, no existing object is taken for the changed one.
        int changed = -1;
        if (params != nullptr)
            params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kAnnotate3DLastId, ImageIndex()), &changed,
                             nullptr);
        // An annotation already shown here is refreshed in place. If its id is not found it was
        // made in another view and is added below.
        for (CVUIAnnotate* object : m_objects)
            if (object->GetID() == changed)
                return object->UpdateImgData(0);
        AddNewAnnotateByOtherView();
        return 2;
    }
    return 0;
}

// The entry for parameter notifications, tried in a fixed order: the tool change, the ids common
// to both modes, the ids of the present mode, and last the base class. Without a view parameter
// nothing is processed.
int CVUIAnnotateManager::Update(CVSubject* subject, std::uint64_t packedId)
{
    if (ViewParameter() == nullptr)
        return 0;
    // The packed id carries the image index, the FU index and the parameter id together; they are
    // taken apart once here and passed down.
    const bool matches = CVParamIDGen::FetchParamIndex(packedId) == ImageIndex();
    const int fuIndex = CVParamIDGen::FetchFUIndex(packedId);
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (subject != nullptr && subject->GetSubjectType() == 13 && id == corbant::kToolGroup) {
        IsValidToolAttribute();
        if (m_currentTool == corbant::kToolText || m_currentTool == corbant::kToolLine) {
            // The flag has to be cleared first, or UpdateMouseCursor would return at once and the
            // cursor of the previous tool would stay.
            if (auto* root = m_view != nullptr ? dynamic_cast<CVView*>(m_view->GetRoot()) : nullptr)
                root->SetCursorFlag(0);
            UpdateMouseCursor();
        }
    }
    // A tool change does not return early: the same id still goes through the steps below.
    bool handled = false;
    const int common = UpdateCommon(id, matches, fuIndex, handled);
    // Tested before the mode lists, so an id known to UpdateCommon does not reach UpdateByMode,
    // even when its result was 0.
    if (handled)
        return common;
    // Ids missing from the list of the present mode go to the base class. The same number can be
    // listed for both modes, such as 11 and 10416, and is then treated by each in its own way.
    const bool known =
        m_mode == 0
            ? vuiannotatemanagerobjects::OneOf(id, {11105, 11108, 0, 1, 2, 11, 10002, 10005, 10416, 11126, 31002})
            : vuiannotatemanagerobjects::OneOf(id, {11106, 7, 11, 10416, 11109, 11102, 11107});
    if (known)
        return UpdateByMode(id, matches);
    // The base class also runs under the lock, so the objects cannot be rebuilt by another thread
    // that takes the same lock meanwhile.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return CVUIComponent::Update(subject, packedId);
}
