// One page of a drawing document: a design size in a design unit and the drawing objects in
// drawing order. Ids 1 to 50000 are given by the page, ids from 50001 chosen by the caller.
#pragma once

#include "gdi/TolvaskExport.h"

#include "base/CString.h"
#include "base/Object.h"
#include "ui/GdiPlus.h"
#include "xml/MsXml.h"

#include <memory>
#include <vector>

class Tolvask_Document;
class Tolvask_DataSource;
class VyxCallBack;
class VyxLog;
enum TOLVASK_IMAGEFORMAT : int;
class Tolvask_Object;
class TolvaskOBJ_Custom;
class VyxXml;

// The page is held by pointer and cannot be copied by value, because it is the sole owner of its
// objects. Copy is a separate virtual call that works on a page that already exists.
class TOLVASK_EXPORT Tolvask_Page : public CObject {
    DECLARE_DYNCREATE(Tolvask_Page)

public:
    // Both arguments have defaults, so this also serves as the default constructor that
    // DECLARE_DYNCREATE needs to build a page by class. It is explicit so that a plain number
    // never turns silently into a page.
    explicit Tolvask_Page(unsigned id = 0, Tolvask_Document* document = nullptr);
    Tolvask_Page(unsigned id, Gdiplus::Unit unit, float width, float height, Tolvask_Document* document = nullptr);
    // The destructor is defined out of line because m_objects holds unique_ptr to a class that is
    // only declared here; deleting the objects needs its full definition.
    ~Tolvask_Page() override;
    Tolvask_Page(const Tolvask_Page&) = delete;
    Tolvask_Page& operator=(const Tolvask_Page&) = delete;

    virtual void RefreshData(Tolvask_DataSource* source, int pageNumber);
    virtual CString GetClassNameW() const;
    virtual int Copy(Tolvask_Page* source);
    virtual int GetValueOffset(unsigned valueId);
    virtual int ReadFromXML(VyxXml& xml, IXMLDOMNodePtr& node);
    virtual int WriteToXML(VyxXml& xml, IXMLDOMNodePtr& node);

    unsigned GetID() const { return m_nID; }
    Tolvask_Document* GetDocument() const { return m_pDocument; }
    // The pointer is merely stored. The former document is not released and the new one is not
    // told, so the caller keeps both sides in step.
    void SetDocument(Tolvask_Document* document) { m_pDocument = document; }
    Gdiplus::SizeF GetDesignSize() const { return Gdiplus::SizeF(m_fWidth, m_fHeight); }
    void SetDesignSize(Gdiplus::Unit unit, float width, float height);
    Gdiplus::Unit GetDesignUnit() const { return m_nUnit; }
    Gdiplus::Unit GetPageUnit() const { return m_nUnit; }
    float GetPageScaleX() const { return m_fScaleX; }
    float GetPageScaleY() const { return m_fScaleY; }
    // A square page counts as landscape, since the height must be strictly greater: 210 by 210
    // gives 0, and so does the default 297 by 210.
    int IsPortrait() const { return m_fHeight > m_fWidth ? 1 : 0; }
    int GetObjectCount() const { return static_cast<int>(m_objects.size()); }
    Tolvask_Object* GetObjectAt(int index) const;
    int IsPrinting() const { return m_bPrinting; }
    Gdiplus::ARGB GetBackgroundColor() const { return m_nBackColor; }
    void SetBackgroundColor(Gdiplus::ARGB color) { m_nBackColor = color; }
    int GetPixelPerMM() const;
    // The value is stored as given, with no range check at this point.
    void SetPixelPerMM(int pixelsPerMM) { m_nPixelPerMM = pixelsPerMM; }
    Gdiplus::SizeF GetPageSize(Gdiplus::Unit unit, int zoom) const;

    // The page owns what it takes; a refused object stays the caller's.
    unsigned AddObject(Tolvask_Object* object);
    // Adds an object to the page, which takes it; a refused object is freed. The object, or
    // null when refused.
    template <typename Object> Object* AddOwnedObject(std::unique_ptr<Object> object)
    {
        // A result of 0 means the page refused the object. The unique_ptr then still owns it and
        // frees it on return, so the caller's raw pointers to it are dead.
        if (AddObject(object.get()) == 0)
            return nullptr;
        // Ownership is given up only after the page has accepted. Releasing earlier would leak a
        // refused object, and not releasing would delete an object the page still holds.
        return object.release();
    }
    // The Ex forms take the id from the caller, while the forms without Ex have no id parameter.
    // The index and before/after variants follow the same split.
    int AddObjectEx(Tolvask_Object* object, unsigned id, int check);
    unsigned InsertObject(int index, Tolvask_Object* object);
    int InsertObjectEx(int index, Tolvask_Object* object, unsigned id, int check);
    unsigned InsertObjectBefore(unsigned referenceId, Tolvask_Object* object);
    // The reference can be an id or a pointer. A literal 0 fits both overloads equally well and
    // does not compile, so pass 0u or a typed pointer.
    unsigned InsertObjectBefore(Tolvask_Object* reference, Tolvask_Object* object);
    unsigned InsertObjectAfter(unsigned referenceId, Tolvask_Object* object);
    unsigned InsertObjectAfter(Tolvask_Object* reference, Tolvask_Object* object);
    int InsertObjectBeforeEx(unsigned referenceId, Tolvask_Object* object, unsigned id, int check);
    int InsertObjectBeforeEx(Tolvask_Object* reference, Tolvask_Object* object, unsigned id, int check);
    int InsertObjectAfterEx(unsigned referenceId, Tolvask_Object* object, unsigned id, int check);
    int InsertObjectAfterEx(Tolvask_Object* reference, Tolvask_Object* object, unsigned id, int check);
    int FindObject(unsigned id) const;
    // The Windows headers define GetObject as a macro that becomes GetObjectW in Unicode builds,
    // so there a call written either way reaches this member.
    Tolvask_Object* GetObjectW(unsigned id) const;
    void RemoveObject(unsigned id);
    void RemoveObjectAll();
    void RemoveStaticObject();

    void Draw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF pageRect, int zoom, int pageNumber);
    // The zoom is passed by reference, so the caller must supply a variable and be ready for it to
    // change.
    Gdiplus::RectF GetFitRect(Gdiplus::Unit unit, Gdiplus::RectF area, int& zoom, unsigned mode);
    int Print() { return 0; }
    int PrintEx() { return 0; }
    void PrintCancel() {}

    // The page at natural size as a BMP, JPEG or PNG file; failures go to `log` when given.
    int MakeImage(const wchar_t* path, TOLVASK_IMAGEFORMAT format, int pageNumber, unsigned long quality,
                  VyxCallBack* callback, VyxLog* log);

protected:
    virtual void OnAddObject(Tolvask_Object* object);
    virtual void OnRemoveObject(Tolvask_Object* object);
    virtual void OnRemoveObjectAll();
    virtual void OnDrawPrepare(int pageNumber);
    virtual void OnDrawBackground(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF page, int zoom,
                                  float pixelsPerMM);
    virtual void OnDrawHeader(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF page, int zoom,
                              int pageNumber, float pixelsPerMM);
    virtual void OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF page, int zoom,
                        int pageNumber, float pixelsPerMM);
    virtual void OnDrawObject(Tolvask_Object* object, Gdiplus::Graphics* graphics, Gdiplus::RectF clip, float dx,
                              float dy, int zoom);
    // Gives a custom object its look; the default shows the object's notice of a missing drawing.
    virtual void OnDrawCustomObject(TolvaskOBJ_Custom* object, Gdiplus::Graphics* graphics, Gdiplus::RectF clip,
                                    Gdiplus::RectF objectRect, int zoom, int pixelsPerMM);
    virtual void OnDrawFooter(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF page, int zoom,
                              int pageNumber, float pixelsPerMM);
    // Both factors come in by reference, which lets an override replace them.
    virtual void OnGDIPage_UpdateScale(float& scaleX, float& scaleY);
    virtual void OnGDIOage_RefreshData(Tolvask_DataSource* source);

    void SetPageScale(float scaleX, float scaleY) { m_fScaleX = scaleX; m_fScaleY = scaleY; }

private:
    // Takes the object at the index (appending for an index outside the list).
    void Place(int index, Tolvask_Object* object, unsigned id);
    // Being const, the check cannot alter the page, so a refusal here leaves the list and the id
    // counter as they were.
    int Accepts(const Tolvask_Object* object, unsigned id, int check) const;
    void ShowPageNumber(Tolvask_Object* object, int pageNumber);

    // A plain pointer without ownership; whoever sets it must keep the document alive or clear the
    // pointer in time.
    Tolvask_Document* m_pDocument = nullptr;
    unsigned m_nID = 0;
    // The default size is an A4 sheet in landscape, 297 by 210, and is only right together with
    // the millimetre unit below.
    float m_fWidth = 297;
    float m_fHeight = 210;
    Gdiplus::Unit m_nUnit = Gdiplus::UnitMillimeter;
    // The alpha byte comes first, so this is opaque white.
    Gdiplus::ARGB m_nBackColor = 0xFFFFFFFF;
    // At 4 pixels per millimetre, a width of 297 mm comes to 1188 pixels.
    int m_nPixelPerMM = 4;
    // The position in the vector is the drawing order, and erasing an entry deletes its object, so
    // raw pointers handed out earlier end with it.
    std::vector<std::unique_ptr<Tolvask_Object>> m_objects;
    unsigned m_nObjectCounter = 0;
    int m_bPrinting = 0;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
};
