// The base of the clinical tools of three segments and two texts (limb length discrepancy,
// parallel lines): six points, hit codes 5 to 10 for the points, a line and the two texts, and
// a record of the six points, the two texts and their corners that only the record's kind tells
// apart.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureClinical.h"

class FENDRIX_EXPORT CVUIMeasurePairedLines : public CVUIMeasureClinical {
public:
    static constexpr int kHitLine = 11, kHitText1 = 12, kHitText2 = 13;

    using CVUIMeasureClinical::CVUIMeasureClinical;

    int HitTestThis(CPoint point) override;
    void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                         const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    int UpdateVolData() override;
    // 0 for a point that is no window point, before the tool is drawn or without the manager;
    // kHitCreating while drawn; else the figure's part.
    int HitTest(POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;

protected:
    ANNOTATE_BASIC* MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                               int status) override;
    bool ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text) override;
    // A new record of the tool's kind, and a record as one of that kind (null for another).
    virtual ANNOTATE_POINTS_RECORD<10, 2>* NewRecord() const = 0;
    virtual const ANNOTATE_POINTS_RECORD<10, 2>* OwnRecord(const ANNOTATE_BASIC* record) const = 0;
    // The part of a placed figure under the point: a text, a point, a line; 0 for none.
    virtual int HitFigure(const POINT& point);
    // A stored record of the tool's kind with its properties, taken as a finished object in the
    // view's points; false for a record of another kind.
    bool TakeStoredPair(const ANNOTATE_INFO& info);
    // Points first to 5, current and working, at p.
    void SetFrom(int first, const Point& p);
};
