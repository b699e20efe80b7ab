// The base of every drawing object on a page: design geometry in any unit, turned into a
// rectangle on a surface through four steps (units, reference, page adjustment, final
// touch), drawing, hit testing and the object's common part of the document XML.
#pragma once

#include "gdi/TolvaskExport.h"

#include "base/Object.h"
#include "ui/GdiPlus.h"
#include "ui/Point.h"
#include "xml/MsXml.h"

class Tolvask_Page;
class Tolvask_DataSource;
class VyxXml;

enum TOLVASK_ALIGNMENT { TOLVASK_ALIGN_NEAR = 0, TOLVASK_ALIGN_CENTER = 1, TOLVASK_ALIGN_FAR = 2 };

// 0 outside; 1 to 9 the corners, edges and inside, row by row from the top left.
enum TOLVASK_OBJECT_HIT {
    TOLVASK_HIT_NONE = 0,
    TOLVASK_HIT_TOPLEFT = 1,
    TOLVASK_HIT_TOP = 2,
    TOLVASK_HIT_TOPRIGHT = 3,
    TOLVASK_HIT_LEFT = 4,
    TOLVASK_HIT_INSIDE = 5,
    TOLVASK_HIT_RIGHT = 6,
    TOLVASK_HIT_BOTTOMLEFT = 7,
    TOLVASK_HIT_BOTTOM = 8,
    TOLVASK_HIT_BOTTOMRIGHT = 9
};

constexpr unsigned TOLVASK_INFO_UNIT = 0x1;
constexpr unsigned TOLVASK_INFO_REFERENCE = 0x2;
constexpr unsigned TOLVASK_INFO_POSITION = 0x4;
constexpr unsigned TOLVASK_INFO_SIZE = 0x8;
constexpr unsigned TOLVASK_INFO_ADJUST = 0x10;

// Page adjustment: how an object follows a page scaled away from its design size.
constexpr unsigned TOLVASK_ADJUST_CENTER_X = 0x2;
constexpr unsigned TOLVASK_ADJUST_RIGHT = 0x4;
constexpr unsigned TOLVASK_ADJUST_CENTER_Y = 0x10;
constexpr unsigned TOLVASK_ADJUST_BOTTOM = 0x20;
constexpr unsigned TOLVASK_ADJUST_SCALE_WIDTH = 0x40;
constexpr unsigned TOLVASK_ADJUST_SCALE_HEIGHT = 0x80;
constexpr unsigned TOLVASK_ADJUST_STRETCH = 0x100;

constexpr unsigned TOLVASK_FIXED_ID_FIRST = 50001;

struct __TOLVASK_OBJECT_INFO {
    unsigned nMask = 0;
    unsigned nRefID = 0;
    TOLVASK_ALIGNMENT nAnchorX = TOLVASK_ALIGN_NEAR;
    TOLVASK_ALIGNMENT nAnchorY = TOLVASK_ALIGN_NEAR;
    Gdiplus::Unit nUnit = Gdiplus::UnitPixel;
    unsigned nAdjust = 0;
    float fX = 0;
    float fY = 0;
    float fWidth = 0;
    float fHeight = 0;
    int nZoom = 0;
};

class TOLVASK_EXPORT Tolvask_Object : public CObject {
    DECLARE_DYNCREATE(Tolvask_Object)

public:
    explicit Tolvask_Object(Gdiplus::Unit unit = Gdiplus::UnitPixel, Tolvask_Page* page = nullptr);
    Tolvask_Object(Gdiplus::Unit unit, float x, float y, float width, float height, Tolvask_Page* page = nullptr);
    ~Tolvask_Object() override;
    Tolvask_Object& operator=(const Tolvask_Object& other);

    // The registered class's new object (unit pixel, no page), or null for an unknown name.
    static Tolvask_Object* CreateObject(const wchar_t* name);

    virtual void SetDesignUnit(Gdiplus::Unit unit);
    virtual void SetDesignPos(float x, float y, unsigned referenceId = 0,
                              TOLVASK_ALIGNMENT anchorX = TOLVASK_ALIGN_NEAR,
                              TOLVASK_ALIGNMENT anchorY = TOLVASK_ALIGN_NEAR);
    virtual void SetDesignSize(float width, float height);
    virtual void SetDesignRect(float x, float y, float width, float height, unsigned referenceId = 0,
                               TOLVASK_ALIGNMENT anchorX = TOLVASK_ALIGN_NEAR,
                               TOLVASK_ALIGNMENT anchorY = TOLVASK_ALIGN_NEAR);
    virtual void SetDesignAdjust(unsigned flags);
    virtual void SetDesignInfo(__TOLVASK_OBJECT_INFO& info);
    virtual Gdiplus::RectF GetObjectRect(Gdiplus::Unit unit, int zoom, int force = 0);
    virtual Gdiplus::PointF GetObjectOrg(Gdiplus::Unit unit, int zoom, int force = 0);
    virtual TOLVASK_OBJECT_HIT HitTest(CPoint point, int zoom, int tolerance);
    virtual CString GetClassNameW() const;
    virtual int ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node);
    virtual int WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node);
    virtual void ResetData();
    virtual void SetDataValue(Tolvask_DataSource* source);
    virtual int Copy(Tolvask_Object* source);

    void SetDesignPos(const Gdiplus::PointF& p, unsigned referenceId = 0,
                      TOLVASK_ALIGNMENT anchorX = TOLVASK_ALIGN_NEAR, TOLVASK_ALIGNMENT anchorY = TOLVASK_ALIGN_NEAR)
    {
        SetDesignPos(p.X, p.Y, referenceId, anchorX, anchorY);
    }
    void SetDesignSize(const Gdiplus::SizeF& s) { SetDesignSize(s.Width, s.Height); }
    void SetDesignRect(const Gdiplus::RectF& r, unsigned referenceId = 0,
                       TOLVASK_ALIGNMENT anchorX = TOLVASK_ALIGN_NEAR, TOLVASK_ALIGNMENT anchorY = TOLVASK_ALIGN_NEAR)
    {
        SetDesignRect(r.X, r.Y, r.Width, r.Height, referenceId, anchorX, anchorY);
    }
    void SetRefObject(unsigned referenceId, TOLVASK_ALIGNMENT anchorX, TOLVASK_ALIGNMENT anchorY);
    // The object on the same page with that id; null for 0, for no page, or where following
    // the reference would come back to an object whose rectangle is being computed.
    Tolvask_Object* GetRefObject(unsigned id);

    unsigned GetObjectID() const { return m_nObjectID; }
    Tolvask_Page* GetPage() const { return m_pPage; }
    unsigned GetValueID() const { return m_nValueID; }
    void SetValueID(unsigned id) { m_nValueID = id; }
    int IsVisible() const { return m_bVisible; }
    void SetVisible(int visible) { m_bVisible = visible; }
    int IsAntiAlias() const { return m_bAntiAlias; }
    void EnableAntiAlias(int enable) { m_bAntiAlias = enable; }
    int IsModified() const { return m_bModified; }
    void SetModify(int modified) { m_bModified = modified; }
    Gdiplus::Unit GetDesignUnit() const { return m_DesignInfo.nUnit; }
    float GetDesignPosX() const { return m_DesignInfo.fX; }
    float GetDesignPosY() const { return m_DesignInfo.fY; }
    float GetDesignWidth() const { return m_DesignInfo.fWidth; }
    float GetDesignHeight() const { return m_DesignInfo.fHeight; }
    Gdiplus::RectF GetDesignRect() const;
    const __TOLVASK_OBJECT_INFO& GetDesignInfo() const { return m_DesignInfo; }
    unsigned GetRefID() const { return m_DesignInfo.nRefID; }
    unsigned GetDesignAdjust() const { return m_DesignInfo.nAdjust; }
    int GetPixelPerMM() const;
    void SetPixelPerMM(int pixelsPerMM) { m_nPixelPerMM = pixelsPerMM; }

    void Draw(Gdiplus::Graphics* graphics, float x, float y, int zoom);
    void Draw(Gdiplus::Graphics* graphics, const Gdiplus::PointF& p, int zoom) { Draw(graphics, p.X, p.Y, zoom); }
    void Draw(Gdiplus::Graphics* graphics, const Gdiplus::Point& p, int zoom)
    {
        Draw(graphics, static_cast<float>(p.X), static_cast<float>(p.Y), zoom);
    }
    void Draw(Gdiplus::Graphics* graphics, int x, int y, int zoom)
    {
        Draw(graphics, static_cast<float>(x), static_cast<float>(y), zoom);
    }
    void DrawObject(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, float dx, float dy, int zoom);
    void DrawObject(Gdiplus::Graphics* graphics, float dx, float dy, int zoom);

    int ReadFromXML(VyxXml& xml, IXMLDOMNodePtr& node);
    int WriteToXML(VyxXml& xml, IXMLDOMNodePtr& node);

    // Replaces what the object's data binding points at by a private copy, so that a print
    // copy of the document shares nothing with the document; nothing for most objects.
    virtual void TakeDataSnapshot();

protected:
    virtual Gdiplus::RectF OnCalculateObjectRect(__TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit, int zoom,
                                                 int pixelsPerMM);
    virtual Gdiplus::RectF OnCalculateObjectReferance(Tolvask_Object* reference, Gdiplus::RectF rect,
                                                      __TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit, int zoom,
                                                      int pixelsPerMM);
    virtual Gdiplus::RectF OnCalculatePageAdjustment(Tolvask_Page* page, Gdiplus::RectF rect,
                                                     __TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit, int zoom,
                                                     int pixelsPerMM);
    virtual Gdiplus::RectF OnCalculateFinished(Gdiplus::RectF rect, __TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit,
                                               int zoom, int pixelsPerMM);
    virtual void OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF objectRect, int zoom,
                        int pixelsPerMM);

    // Runs OnDraw with anti-aliasing as the object asks and the world moved by (dx, dy).
    void DrawTranslated(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF rect, float dx, float dy,
                        int zoom);

private:
    friend class Tolvask_Page;
    void SetObjectID(unsigned id) { m_nObjectID = id; }
    void SetPage(Tolvask_Page* page) { m_pPage = page; m_pRefObject = nullptr; }

    Tolvask_Page* m_pPage = nullptr;
    unsigned m_nObjectID = 0;
    unsigned m_nValueID = 0;
    int m_bVisible = 1;
    int m_bAntiAlias = 1;
    int m_bModified = 0;
    int m_nPixelPerMM = 4;
    __TOLVASK_OBJECT_INFO m_DesignInfo;
    __TOLVASK_OBJECT_INFO m_CalcInfo;
    Tolvask_Object* m_pRefObject = nullptr;
    int m_bCalculating = 0;
};
