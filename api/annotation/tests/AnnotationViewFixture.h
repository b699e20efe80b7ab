// A 2D annotation parameter as a view holds it: an image parameter that answers its zoom, a
// view of a named function unit found through the relation manager, and the scout manager
// the writer asks for; plus builders of elements.
#pragma once

#include "api/framework/VParamIDGen.h"
#include "api/render2d/VParam2D.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VView.h"

#include "AnnotationServices.h"

#include <memory>

namespace annotationviewfixture {

class NamedView : public CVView {
public:
    void GetFUName(CString& name) override { name = fuName; }
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    CString fuName = L"2D";
};

class ViewRelations : public annotationtestservices::NoRelations {
public:
    CVView* GetView(IVRelationEntity*, int index) override { return index == 0 ? view : nullptr; }
    CVView* view = nullptr;
};

class ZoomedImage : public CVParam2D {
public:
    ZoomedImage() : CVParam2D(0) {}
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) != 10101)
            return CVParam2D::GetParam(id, value, extra);
        *static_cast<double*>(value) = zoom;
        return 2;
    }
    double zoom = 1.0;
};

struct ViewFixture {
    ViewFixture()
    {
        relations.view = &view;
        RegisterIn(lookups);
    }
    // Again, after another owner of the lookups emptied them.
    void RegisterIn(ScopedLookups& tables)
    {
        tables.SetViewer(corbant::kViewerRelationManager, &relations);
        tables.SetViewer(corbant::kViewerScoutManager, &scouts);
    }
    ScopedLookups lookups;
    NamedView view;
    ViewRelations relations;
    annotationtestservices::NoScouts scouts;
    ZoomedImage image;
    CVParamAnnotate2D param{&image};
};

inline ANNOTATE_INFO* NewElement(int kind, ANNOTATE_BASIC* record, int id = -1)
{
    auto* element = new ANNOTATE_INFO;
    CVParamAnnotate2D::InitPropertyValue(element);
    element->property.valid = 1;
    element->kind = kind;
    element->id = id;
    element->record = record;
    return element;
}

template <typename Record>
Record* At(Record* record, std::initializer_list<AnnotatePoint> points)
{
    int i = 0;
    for (const AnnotatePoint& point : points)
        record->p[i++] = point;
    return record;
}

} // namespace annotationviewfixture
