// The presentation-state objects one annotation element turns into, held until the whole
// element has converted: either all of them go to the record, or none.
#pragma once

#include "Ostrel/XGSPSInfo.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/host/CorbantExport.h"

#include <memory>
#include <vector>

class CORBANT_EXPORT CVAnnotationGSPSParts {
public:
    // An unfilled PIXEL object through the points in order.
    GSPS_GRAPHIC_OBJECT& AddGraphic(int type, const std::vector<GSPSDoublePoint>& points, int filled = 0)
    {
        auto graphic = std::make_unique<GSPS_GRAPHIC_OBJECT>();
        graphic->nUnits = GSPS_UNITS_PIXEL;
        graphic->nGraphicType = type;
        graphic->points = points;
        graphic->nPoints = static_cast<int>(points.size());
        graphic->bFilled = filled;
        m_graphics.push_back(std::move(graphic));
        return *m_graphics.back();
    }
    void AddLine(const AnnotatePoint& from, const AnnotatePoint& to)
    {
        AddGraphic(GSPS_GRAPHIC_POLYLINE, {{from.x, from.y}, {to.x, to.y}});
    }
    // An empty PIXEL text object, LEFT.
    GSPS_TEXT_OBJECT& AddText(const CString& text)
    {
        auto object = std::make_unique<GSPS_TEXT_OBJECT>();
        object->strText = text;
        object->nJustification = GSPS_JUSTIFY_LEFT;
        m_texts.push_back(std::move(object));
        return *m_texts.back();
    }
    // A text with a PIXEL bounding box and no anchor.
    void AddValueLabel(const AnnotatePoint& topLeft, const AnnotatePoint& bottomRight, const CString& text)
    {
        GSPS_TEXT_OBJECT& object = AddText(text);
        object.bBoundingBox = 1;
        object.boxTopLeft = {topLeft.x, topLeft.y};
        object.boxBottomRight = {bottomRight.x, bottomRight.y};
    }
    // Hands the objects over to the record.
    void MoveTo(CXGSPSInfo& record)
    {
        for (auto& text : m_texts)
            record.TakeTextObject(std::move(text));
        for (auto& graphic : m_graphics)
            record.TakeGraphicObject(std::move(graphic));
        m_texts.clear();
        m_graphics.clear();
    }
    const std::vector<std::unique_ptr<GSPS_TEXT_OBJECT>>& Texts() const { return m_texts; }
    const std::vector<std::unique_ptr<GSPS_GRAPHIC_OBJECT>>& Graphics() const { return m_graphics; }

private:
    std::vector<std::unique_ptr<GSPS_TEXT_OBJECT>> m_texts;
    std::vector<std::unique_ptr<GSPS_GRAPHIC_OBJECT>> m_graphics;
};
