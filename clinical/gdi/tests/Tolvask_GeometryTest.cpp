/*
 * Checks the numbers behind the drawing without painting anything: object rectangles, hit codes,
 * object ids and order, page and document sizes, copies, and the texts filled from a data source.
 * An object's rectangle is derived from its design values, the requested unit and zoom, the object
 * it refers to and the scale of its page, and is cached until one of its inputs calls for a new
 * one. Refreshing passes a data source from the document through its pages to their texts. Objects
 * and pages that are accepted are not deleted by the tests, while refused ones remain with the
 * caller.
 */
#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/Tolvask_DataSource.h"
#include "gdi/Tolvask_Design.h"
#include "gdi/Tolvask_Document.h"
#include "gdi/Tolvask_Page.h"

#include <gtest/gtest.h>

namespace {

// Compares within 0.001, since the values pass through float conversions between units and zooms.
void ExpectRect(const Gdiplus::RectF& r, float x, float y, float w, float h)
{
    EXPECT_NEAR(r.X, x, 1e-3);
    EXPECT_NEAR(r.Y, y, 1e-3);
    EXPECT_NEAR(r.Width, w, 1e-3);
    EXPECT_NEAR(r.Height, h, 1e-3);
}

// Counts how often the rectangle is computed.
class CountingObject : public Tolvask_Object {
public:
    using Tolvask_Object::Tolvask_Object;
    int calculated = 0;

protected:
    // Runs just when the rectangle is really computed, so calculated tells a fresh result from a
    // cached one. The result is the base class's own.
    Gdiplus::RectF OnCalculateObjectRect(__TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit, int zoom, int p) override
    {
        ++calculated;
        return Tolvask_Object::OnCalculateObjectRect(info, unit, zoom, p);
    }
};

class Values : public Tolvask_DataSource {
public:
    // Every id but 101 yields "?", so a text bound to the wrong id shows up in the comparison.
    _bstr_t GetValue(unsigned id) override { return _bstr_t(id == 101 ? L"Doe^John" : L"?"); }
};

// A document with an extra page used as often as it is told.
class ExtraDocument : public Tolvask_Document {
public:
    int uses = 0;

protected:
    // The returned number is how many times the extra page is appended after the document's own
    // pages.
    int OnGDIDocument_CalculateExtraPageCount(Tolvask_DataSource*) override { return uses; }
};

}  // namespace

TEST(Tolvask_Object, RectangleFollowsUnitZoomAndCache)
{
    Tolvask_Document document;
    auto* page = new Tolvask_Page(1, &document);
    document.AddPage(page);
    auto* object = new CountingObject(Gdiplus::UnitMillimeter, 10, 20, 30, 40);
    ASSERT_EQ(page->AddObject(object), 1u);
    ExpectRect(object->GetObjectRect(Gdiplus::UnitPixel, 100), 40, 80, 120, 160);
    EXPECT_EQ(object->calculated, 1);
    // Same unit and zoom as before, so the cached rectangle answers and the count stays at 1.
    object->GetObjectRect(Gdiplus::UnitPixel, 100);
    EXPECT_EQ(object->calculated, 1);
    ExpectRect(object->GetObjectRect(Gdiplus::UnitPixel, 50), 20, 40, 60, 80);
    EXPECT_EQ(object->calculated, 2);
    // Setting a design value drops the cache even though unit and zoom are unchanged in the next
    // call.
    object->SetDesignAdjust(0);
    object->GetObjectRect(Gdiplus::UnitPixel, 50);
    EXPECT_EQ(object->calculated, 3);
    // The third argument forces a new computation, whatever the cache holds.
    object->GetObjectRect(Gdiplus::UnitPixel, 50, 1);
    EXPECT_EQ(object->calculated, 4);
    const Gdiplus::PointF org = object->GetObjectOrg(Gdiplus::UnitMillimeter, 100);
    EXPECT_FLOAT_EQ(org.X, 10);
    EXPECT_FLOAT_EQ(org.Y, 20);
    // A negative width is turned round.
    object->SetDesignRect(50, 0, -20, 10);
    ExpectRect(object->GetObjectRect(Gdiplus::UnitMillimeter, 100), 30, 0, 20, 10);
}

TEST(Tolvask_Object, ReferencesAnchorAndCyclesAreCut)
{
    Tolvask_Page page(1, Gdiplus::UnitPixel, 500, 500);
    auto* reference = new Tolvask_Object(Gdiplus::UnitPixel, 100, 100, 50, 50);
    auto* anchored = new Tolvask_Object(Gdiplus::UnitPixel);
    page.AddObject(reference);
    page.AddObject(anchored);
    // The reference spans 100 to 150, so its centre is 125; the centre of the 10 wide object goes
    // there, which puts its edge at 125 - 5 = 120.
    anchored->SetDesignRect(0, 0, 10, 10, reference->GetObjectID(), TOLVASK_ALIGN_CENTER, TOLVASK_ALIGN_CENTER);
    ExpectRect(anchored->GetObjectRect(Gdiplus::UnitPixel, 100), 120, 120, 10, 10);
    // FAR counts from the reference's right edge, 100 + 50 + 5 = 155; NEAR counts from its top,
    // 100 + 0.
    anchored->SetDesignPos(5, 0, reference->GetObjectID(), TOLVASK_ALIGN_FAR, TOLVASK_ALIGN_NEAR);
    ExpectRect(anchored->GetObjectRect(Gdiplus::UnitPixel, 100), 155, 100, 10, 10);
    // A reference that has left the page is not followed.
    page.RemoveObject(reference->GetObjectID());
    // Nothing in the anchored object itself has changed, so the new computation is forced. With
    // its reference gone, the offsets 5, 0 count from the page.
    ExpectRect(anchored->GetObjectRect(Gdiplus::UnitPixel, 100, 1), 5, 0, 10, 10);
    // A chain back to the object itself: each sees the other's rectangle once at most.
    auto* a = new Tolvask_Object(Gdiplus::UnitPixel, 10, 0, 10, 10);
    auto* b = new Tolvask_Object(Gdiplus::UnitPixel, 20, 0, 10, 10);
    page.AddObjectEx(a, 50010, 1);
    page.AddObjectEx(b, 50011, 1);
    a->SetDesignPos(10, 0, 50011);
    b->SetDesignPos(20, 0, 50010);
    // a stands 10 past b, and b is taken at its plain 20 without following its link back to a,
    // hence 30. Asked next, b answers 20 and not 20 + 30.
    ExpectRect(a->GetObjectRect(Gdiplus::UnitPixel, 100), 30, 0, 10, 10);
    ExpectRect(b->GetObjectRect(Gdiplus::UnitPixel, 100), 20, 0, 10, 10);
    auto* self = new Tolvask_Object(Gdiplus::UnitPixel, 7, 0, 10, 10);
    page.AddObjectEx(self, 50012, 1);
    self->SetDesignPos(7, 0, 50012);
    // An object that refers to itself is placed as if it had no reference, at 7 and not at 14.
    ExpectRect(self->GetObjectRect(Gdiplus::UnitPixel, 100), 7, 0, 10, 10);
}

TEST(Tolvask_Object, HitCodes)
{
    Tolvask_Object object(Gdiplus::UnitPixel, 10, 10, 100, 100);
    struct Case {
        int x, y, expected;
    };
    // Tolerance 4: the rectangle grows by 2 on every side, the bands are 4 wide.
    const Case cases[] = {{9, 9, 1},     {60, 9, 2},    {109, 9, 3},  {9, 60, 4},   {60, 60, 5},
                          {109, 60, 6},  {9, 109, 7},   {60, 109, 8}, {109, 109, 9}, {5, 60, 0},
                          {60, 113, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(object.HitTest(CPoint(c.x, c.y), 100, 4), c.expected) << c.x << "," << c.y;
}

TEST(Tolvask_Object, PageAdjustmentFollowsScaledPage)
{
    class ScaledPage : public Tolvask_Page {
    public:
        ScaledPage() : Tolvask_Page(1, Gdiplus::UnitPixel, 200, 100) {}
        // Passes on to the page's SetPageScale so that the test can change the scale from outside
        // the class.
        void Scale(float x, float y) { SetPageScale(x, y); }
    };
    ScaledPage page;
    page.Scale(2, 1);
    auto* right = new Tolvask_Object(Gdiplus::UnitPixel, 10, 0, 20, 10);
    right->SetDesignAdjust(TOLVASK_ADJUST_RIGHT);
    auto* stretched = new Tolvask_Object(Gdiplus::UnitPixel, 10, 0, 20, 10);
    stretched->SetDesignAdjust(TOLVASK_ADJUST_STRETCH);
    page.AddObject(right);
    page.AddObject(stretched);
    // 170 from the right edge of the 200 wide page, and still 170 from that of the 400 wide one.
    ExpectRect(right->GetObjectRect(Gdiplus::UnitPixel, 100), 400 - 170 - 20, 0, 20, 10);
    // Stretching keeps the left gap of 10 and uses the same gap on the right, giving 400 - 10 - 10
    // = 380; the design width of 20 plays no part.
    ExpectRect(stretched->GetObjectRect(Gdiplus::UnitPixel, 100), 10, 0, 400 - 10 - 10, 10);
    // Anchored to the bottom: 80 above the bottom edge of the 100 high page and of the 200 high one.
    ScaledPage taller;
    taller.Scale(1, 2);
    auto* bottom = new Tolvask_Object(Gdiplus::UnitPixel, 0, 10, 20, 10);
    bottom->SetDesignAdjust(TOLVASK_ADJUST_BOTTOM);
    taller.AddObject(bottom);
    // The gap below is 100 - 10 - 10 = 80 on the unscaled page. On the page of double height the
    // top is therefore 200 - 80 - 10 = 110.
    ExpectRect(bottom->GetObjectRect(Gdiplus::UnitPixel, 100), 0, 200 - 80 - 10, 20, 10);
}

TEST(Tolvask_Page, IdsAndRemoval)
{
    Tolvask_Page page;
    for (unsigned i = 1; i <= 3; ++i)
        EXPECT_EQ(page.AddObject(new Tolvask_Object()), i);
    page.RemoveObjectAll();
    // Emptying the page does not restart the numbering, so the next id is 4 and ids of removed
    // objects are not handed out again.
    EXPECT_EQ(page.AddObject(new Tolvask_Object()), 4u);
    Tolvask_Object refused;
    EXPECT_EQ(page.AddObject(nullptr), 0u);
    // 50000 still belongs to the automatic range, so it is refused as a fixed id. A refused object
    // stays with the caller, which is why one on the stack can be used here.
    EXPECT_EQ(page.AddObjectEx(&refused, 50000, 0), 0);
    auto* first = new Tolvask_Object();
    auto* second = new Tolvask_Object();
    EXPECT_EQ(page.AddObjectEx(first, 50001, 0), 1);
    // With 0 as the last argument a second object may share the id; with 1, as for the third
    // object, a duplicate is refused and the caller has to delete it.
    EXPECT_EQ(page.AddObjectEx(second, 50001, 0), 1);
    auto* third = new Tolvask_Object();
    EXPECT_EQ(page.AddObjectEx(third, 50001, 1), 0);
    delete third;
    // An object that already has an id is refused.
    EXPECT_EQ(page.AddObject(first), 0u);
    EXPECT_EQ(page.GetObjectCount(), 3);

    Tolvask_Page mixed;
    mixed.AddObject(new Tolvask_Object());
    mixed.AddObjectEx(new Tolvask_Object(), 50001, 1);
    mixed.AddObject(new Tolvask_Object());
    // Removes the objects with automatic ids, here 1 and 2, and leaves the one from the fixed
    // range in place.
    mixed.RemoveStaticObject();
    ASSERT_EQ(mixed.GetObjectCount(), 1);
    EXPECT_EQ(mixed.GetObjectAt(0)->GetObjectID(), 50001u);

    Tolvask_Page order;
    order.AddObject(new Tolvask_Object());                 // 1
    order.InsertObjectBefore(1, new Tolvask_Object());     // 2 in front
    order.InsertObjectAfter(99, new Tolvask_Object());     // 3 at the front: 99 is not there
    order.InsertObjectBefore(99u, new Tolvask_Object());   // 4 at the end
    order.InsertObjectAfter(2u, new Tolvask_Object());     // 5 after 2
    // The order grows from 1 to 2 1, then 3 2 1, then 3 2 1 4, and finally 3 2 5 1 4. An unknown
    // neighbour sends InsertObjectAfter to the front and InsertObjectBefore to the end.
    const unsigned expected[] = {3, 2, 5, 1, 4};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(order.GetObjectAt(i)->GetObjectID(), expected[i]) << i;
    EXPECT_EQ(order.FindObject(77), -1);

    // Automatic ids end at 50000: the page never hands out an id of the fixed range.
    Tolvask_Page full;
    for (unsigned i = 1; i <= 50000; ++i)
        ASSERT_EQ(full.AddObject(new Tolvask_Object()), i);
    // The automatic range is used up, so this object is refused and stays on the stack. Fixed ids
    // can still be added afterwards, as the next call shows.
    Tolvask_Object late;
    EXPECT_EQ(full.AddObject(&late), 0u);
    EXPECT_EQ(full.AddObjectEx(new Tolvask_Object(), 50001, 1), 1);
    EXPECT_EQ(order.GetObjectW(77), nullptr);
}

TEST(Tolvask_Page, SizesCopyAndFit)
{
    Tolvask_Page page;
    const Gdiplus::SizeF half = page.GetPageSize(Gdiplus::UnitMillimeter, 50);
    EXPECT_FLOAT_EQ(half.Width, 148.5f);
    EXPECT_FLOAT_EQ(half.Height, 105);
    EXPECT_EQ(page.IsPortrait(), 0);
    page.SetBackgroundColor(0xFF00FF00);
    page.AddObject(new TolvaskOBJ_Text(Gdiplus::UnitMillimeter, 1, 2, 3, 4));
    page.AddObjectEx(new TolvaskOBJ_Text(Gdiplus::UnitMillimeter), 50005, 1);
    Tolvask_Page copy;
    // This object takes id 1 in the target. Copy discards it, but its number stays used, so the
    // copies start at 2, and even the source's fixed id 50005 becomes 3.
    copy.AddObject(new Tolvask_Object());
    ASSERT_EQ(copy.Copy(&page), 1);
    EXPECT_EQ(copy.GetBackgroundColor(), 0xFF00FF00u);
    ASSERT_EQ(copy.GetObjectCount(), 2);
    // The counter is never reset: copies get fresh automatic ids.
    EXPECT_EQ(copy.GetObjectAt(0)->GetObjectID(), 2u);
    EXPECT_EQ(copy.GetObjectAt(1)->GetObjectID(), 3u);
    EXPECT_TRUE(copy.GetObjectAt(1)->IsKindOf(RUNTIME_CLASS(TolvaskOBJ_Text)));
    EXPECT_EQ(copy.Copy(nullptr), 0);
    int zoom = 0;
    // The area allows 594 / 297 = 200% by width and 105 / 210 = 50% by height. Mode 0 takes the
    // smaller so that the whole page fits, mode 1 fits the width, and the unknown mode 9 acts like
    // 0.
    page.GetFitRect(Gdiplus::UnitMillimeter, Gdiplus::RectF(0, 0, 594, 105), zoom, 0);
    EXPECT_EQ(zoom, 50);
    page.GetFitRect(Gdiplus::UnitMillimeter, Gdiplus::RectF(0, 0, 594, 105), zoom, 1);
    EXPECT_EQ(zoom, 200);
    page.GetFitRect(Gdiplus::UnitMillimeter, Gdiplus::RectF(0, 0, 594, 105), zoom, 9);
    EXPECT_EQ(zoom, 50);
}

TEST(Tolvask_Page, RefreshFillsTextsAndPageNumbers)
{
    Values values;
    Tolvask_Page page;
    auto* name = new TolvaskOBJ_Text(Gdiplus::UnitMillimeter);
    name->SetValueID(101);
    auto* number = new TolvaskOBJ_Text(Gdiplus::UnitMillimeter);
    number->SetValueID(TOLVASK_VALUE_PAGE_NUMBER);
    // A hidden text is refreshed too; the number 7 is expected in it below.
    number->SetVisible(0);
    // Without a value id the text is not tied to the source, so refreshing leaves it alone.
    auto* fixed = new TolvaskOBJ_Text(Gdiplus::UnitMillimeter);
    fixed->SetText2(L"kept");
    page.AddObject(name);
    page.AddObject(number);
    page.AddObject(fixed);
    page.RefreshData(&values, 7);
    EXPECT_EQ(name->GetText(), CString(L"Doe^John"));
    EXPECT_EQ(number->GetText(), CString(L"7"));
    EXPECT_EQ(fixed->GetText(), CString(L"kept"));
    // Without a source, texts bound to an id are emptied rather than left showing old data.
    page.RefreshData(nullptr, 8);
    EXPECT_TRUE(name->GetText().IsEmpty());
}

TEST(Tolvask_Document, PagesExtraPageAndLayout)
{
    Values values;
    ExtraDocument document;
    for (int i = 0; i < 3; ++i)
        document.AddPage(new Tolvask_Page(static_cast<unsigned>(i)));
    auto* extra = new Tolvask_Page(9);
    document.SetExtraPage(extra);
    EXPECT_EQ(extra->GetDocument(), &document);
    document.uses = 2;
    // Refreshing is the moment when the document asks for the number of extra pages; setting uses
    // alone would not change the page count.
    document.RefreshData(&values);
    EXPECT_EQ(document.GetPageCount(), 5u);
    // The argument 1 leaves the repeated extra page out and gives the 3 pages that were added.
    EXPECT_EQ(document.GetPageCount(1), 3u);
    // Positions 3 and 4 return the same page object, so anything written to one shows in the
    // other.
    EXPECT_EQ(document.GetPage(3), extra);
    EXPECT_EQ(document.GetPage(4), extra);
    EXPECT_EQ(document.GetPage(5), nullptr);
    EXPECT_EQ(document.GetPage(-1), nullptr);
    // uses is still 2, but without a data source the extra page is not repeated and 3 pages
    // remain.
    document.RefreshData(nullptr);
    EXPECT_EQ(document.GetPageCount(), 3u);

    // The data source reaches every text of every page; page objects show their number.
    Tolvask_Document bound;
    for (int i = 0; i < 2; ++i) {
        auto* page = new Tolvask_Page(static_cast<unsigned>(i));
        auto* name = new TolvaskOBJ_Text(Gdiplus::UnitMillimeter);
        name->SetValueID(101);
        auto* number = new TolvaskOBJ_Text(Gdiplus::UnitMillimeter);
        number->SetValueID(TOLVASK_VALUE_PAGE_NUMBER);
        page->AddObject(name);
        page->AddObject(number);
        bound.AddPage(page);
    }
    bound.RefreshData(&values);
    EXPECT_EQ(bound.GetDataSource(), &values);
    for (int i = 0; i < 2; ++i) {
        auto* name = dynamic_cast<TolvaskOBJ_Text*>(bound.GetPage(i)->GetObjectAt(0));
        auto* number = dynamic_cast<TolvaskOBJ_Text*>(bound.GetPage(i)->GetObjectAt(1));
        EXPECT_EQ(name->GetText(), CString(L"Doe^John"));
        // The number shown is the position plus one, not the page's id: the pages were created
        // with ids 0 and 1 but show 1 and 2.
        EXPECT_EQ(number->GetText(), CString(i ? L"2" : L"1"));
    }

    Tolvask_Document pair;
    const Gdiplus::SizeF empty = pair.GetSize(Gdiplus::UnitMillimeter, 100, 0, 10);
    EXPECT_FLOAT_EQ(empty.Width, 0);
    EXPECT_FLOAT_EQ(empty.Height, 0);
    pair.AddPage(new Tolvask_Page());
    pair.AddPage(new Tolvask_Page());
    const Gdiplus::SizeF row = pair.GetSize(Gdiplus::UnitMillimeter, 100, 0, 10);
    // Two landscape pages and the gap between them: 297 + 10 + 297 = 604 across, or 210 + 10 + 210
    // = 430 in the column below. The gap is not added after the last page.
    EXPECT_FLOAT_EQ(row.Width, 604);
    EXPECT_FLOAT_EQ(row.Height, 210);
    const Gdiplus::SizeF column = pair.GetSize(Gdiplus::UnitMillimeter, 100, 1, 10);
    EXPECT_FLOAT_EQ(column.Width, 297);
    EXPECT_FLOAT_EQ(column.Height, 430);
    pair.InsertPage(new Tolvask_Page(5), 0);
    EXPECT_EQ(pair.GetPage(0)->GetID(), 5u);
    // There is no page at position 7, so this call changes nothing; the next one removes the page
    // just inserted and leaves 2.
    pair.DeletePage(7);
    pair.DeletePage(0);
    EXPECT_EQ(pair.GetPageCount(), 2u);

    Tolvask_Document copy;
    pair.SetPixelPerMM(6);
    ASSERT_EQ(copy.Copy(&pair, 0), 1);
    EXPECT_EQ(copy.GetPageCount(), 2u);
    EXPECT_EQ(copy.GetPixelPerMM(), 6);
    // The copied pages must refer to their new document, not to the one they were copied from.
    EXPECT_EQ(copy.GetPage(0)->GetDocument(), &copy);
    EXPECT_EQ(copy.Copy(nullptr, 0), 0);
}

TEST(Tolvask_Design, KeyedPagesAndTheExtraPage)
{
    Tolvask_DataSource source;
    // A new source counts as modified, and the base class answers every value with an empty text.
    EXPECT_EQ(source.IsModified(), 1);
    source.SetModify(0);
    EXPECT_EQ(source.IsModified(), 0);
    EXPECT_EQ(source.GetValue(101).length(), 0u);

    Tolvask_Design design(3);
    auto* first = new Tolvask_Page(1);
    EXPECT_EQ(design.AddPage(1, first), 1);
    Tolvask_Page second(2);
    // Key 1 is taken, so the page is refused and first stays in place; the refused page remains a
    // local object of the test.
    EXPECT_EQ(design.AddPage(1, &second), 0);
    EXPECT_EQ(design.GetPage(1), first);
    EXPECT_EQ(design.GetPage(2), nullptr);
    auto* extra = new Tolvask_Page(9);
    design.SetExtraPage(extra);
    // The extra page answers for keys that have no page of their own, but it is not part of the
    // page count.
    EXPECT_EQ(design.GetPage(2), extra);
    EXPECT_EQ(design.GetPageCount(), 1u);
    design.ReleaseDesign();
    // The second call finds nothing left to release and must be harmless.
    design.ReleaseDesign();
    EXPECT_EQ(design.GetPageCount(), 0u);
    EXPECT_EQ(design.GetExtraPage(), nullptr);
}
