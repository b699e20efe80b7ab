// The annotation layer of one image cell for one tool family (mode 0 the 2D tools, mode 1 the
// 3D tools): creates objects for the current tool, routes the view's events to them, keeps the
// selection and the clipboard traffic, rebuilds the objects from the annotation parameter, and
// gives the objects their point conversions, drawing aids and option reads.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/config/OptionIds.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CDC;
class CVCurve;
class CVFreehandLine;
class CDcmObjectCommon;
class CVDataInstanceInfo;
class CVRegionCalManager;
class CVUIAnnotate;
class CVUIWholeAnnotateManager;
class CVView;
class IVParameter;

class FENDRIX_EXPORT CVUIAnnotateManager : public CVUIComponent {
public:
    CVUIAnnotateManager(CVView* view, CVUIWholeAnnotateManager* layer, int mode);
    ~CVUIAnnotateManager() override;
    CVUIAnnotateManager(const CVUIAnnotateManager&) = delete;
    CVUIAnnotateManager& operator=(const CVUIAnnotateManager&) = delete;

    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int DClick(unsigned int flags, CPoint point) override;
    int IsSelected() override;
    int Select(POINT* point) override;
    int UnSelectAll() override;
    int Reset() override;
    int SetPosition(RECT* rect) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    // 1 while the view's selection tool is chosen.
    virtual int IsSelectStatus();

    CVView* GetParentView() const { return m_view; }
    int GetMode() const { return m_mode; }
    int GetCurrentTool() const { return m_currentTool; }
    int GetSelectedIndex() const { return m_selectedIndex; }
    int GetObjectCount() const { return static_cast<int>(m_objects.size()); }
    // Null outside the list.
    CVUIAnnotate* GetObjectAt(int index) const;
    int GetPopupFlag() const { return m_popupFlag; }
    int CreateNewAnnotate(unsigned int flags, POINT* point);
    int AddNewAnnotateUI(int id, ANNOTATE_INFO* info, int fromOtherView);
    int AddNewAnnotateGraphicObjUI(ANNOTATE_INFO* info);
    // Throws the objects away and builds them again from the annotation parameter.
    int SyncAnnotate();
    int AddNewAnnotateByOtherView();
    int GetSpineBackIsRight() const { return m_spineBackRight; }
    void SetSpineBackIsRight(int right) { m_spineBackRight = right; }

    // Selection.
    void UnSelectWOThis(int index);
    void ConfirmModifyStatus(int id);
    void SetSelectedIndex(int id);
    CVUIAnnotate* GetCurSelAnnotate() const;
    int GetMultiSelectedCount() const { return m_multiSelectedCount; }
    void IncreaseMultiSelectCount() { ++m_multiSelectedCount; }
    void DecreaseMultiSelectCount() { --m_multiSelectedCount; }
    // A press on a part of a placed object: Control toggles its multi-selection (the count and
    // its status follow), else it becomes the one object being edited; 2.
    int SelectByPress(unsigned int flags, int id, int& multiSelected, int& status);
    int MultiSelectbyRect(CRect rect);
    int HitTestMultiAnnotates(CPoint point, int& id);
    int MoveSelectedAnnotates(int dx, int dy);
    int ResizeSelectedAnnotates() { return 0; }
    int ArrangeSelectedAnnotates();
    // Removal.
    int RemoveAnnotateAnnotateAt(int index);
    int RemoveSelectedAnnotateOnly();
    int RemoveLatestAnnotateOnly();
    int RemoveViewAnnotate();
    int RemoveSelectedAnnotateList();
    int CancelAnnotateDrawing();
    int RemoveAnnotateFromParam(unsigned int paramId);
    // Clipboard.
    int CopyClipBoardAnnotate();
    int PasteClipBoardAnnotate();
    int ClearClipBoard();
    int CopyAnnotate();
    int PasteAnnotate();
    // Popup menu and properties.
    void ShowPopupMenu();
    void SetPopupMenuOwner() { m_popupFlag = 1; }
    int GetPopupMenuOwner() const { return m_popupFlag; }
    int SetInfoToParam(CVUIAnnotate* object);
    int PopupProperty();
    void GetProperties(_ANNOTATE_PROPERTY_LINE* line, _ANNOTATE_PROPERTY_FONT* font, _ANNOTATE_PROPERTY_FILL* fill,
                       _ANNOTATE_PROPERTY_TEXTBOX* box);
    void SetProperties(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                       const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box);
    int GetMeasureEnableDiameter() const { return m_measureEnableDiameter; }
    // The selected circle's diameter in the calculator's unit when it has one, else the last one.
    double GetMeasureDiameter();
    // The circle at the list position takes the new diameter (as a window radius) when it differs
    // from the measured one; 2, or 0 without a circle there.
    int SetMeasureNewRadius(int position);
    void SetMeasureDiameter(double value) { m_measureDiameter = value; }
    void SetMeasureNewDiameter(double value) { m_measureNewDiameter = value; }
    void ChangeSpineBackPosition(int side);

    // Point conversions: window point to data point and back.
    CVPoint3D<double> IP2VP(CVPoint3D<double> point);
    CVPoint3D<double> VP2IP(CVPoint3D<double> point);
    // The window point at the middle of the window pixel given by its index, where the pixel
    // shows the picture: half a pixel on in the flat units, whose window points run over the
    // pixels' corners (a window point truncated is the pixel it lies in); the pixel elsewhere.
    CVPoint3D<double> PixelCentre(CVPoint3D<double> pixel);
    // Whole curves and freehand lines, point by point: 2, or 0 without a view parameter.
    int ICurve2VCurve(const CVCurve& source, CVCurve& target);
    int VCurve2ICurve(const CVCurve& source, CVCurve& target);
    int IFreehand2VFreehand(const CVFreehandLine& source, CVFreehandLine& target);
    int VFreehand2IFreehand(const CVFreehandLine& source, CVFreehandLine& target);
    CVPoint3D<double> GetVolumePointOn2D(CVPoint3D<double>& point);
    CVPoint3D<double> GetSurfacePoint(CVPoint3D<double>& point);
    int IsVisibleVoxel(CVPoint3D<double> point);
    // Drawing aids.
    void DrawModifyPoint(CDC* dc, CVPoint3D<double> point);
    void DrawCrossLine(CDC* dc, CVPoint3D<double> point, int half, COLORREF colour);
    void DrawCircle(CDC* dc, CVPoint3D<double> point, int radius, COLORREF colour);
    // Geometry: 2 on a hit or a move, else 0.
    int HitTestLine(POINT mouse, const CVPoint3D<double>* ends);
    int CalcBBPosition(CVPoint3D<double> anchor, int width, int height, CVPoint3D<double>* first,
                       CVPoint3D<double>* second, int keepInside);
    int AdjustBBPosition(CVPoint3D<double>* first, CVPoint3D<double>* second);
    int AdjustPosition(CVPoint3D<double>* point);
    int AdjustPositionCali(CVPoint3D<double>* point, CRect rect);
    double GetZoomFactor();
    double CalcZoomFactor();
    float GetMoniterRatio();
    void UpdateMouseCursor();
    // Options of the "OPTION" set: 1 when read into out.
    int GetOptionProperty(UINT id, void* out);
    int GetSaveOption() { return OptionValue(corbant::kOptionSaveAnnotationText); }
    int GetShowCobbangleValue() { return OptionValue(corbant::kOptionShowCobbAngle); }
    int GetShowSimpleCobbangle() { return OptionValue(corbant::kOptionSimpleCobbAngle); }
    int GetShowROIHistogramAfterMeasure() { return OptionValue(corbant::kOptionROIHistogramAfterMeasure); }
    int GetCTR2DisplaySeparatedDiameter() { return OptionValue(corbant::kOptionCTR2Separated); }
    int GetShowSUVValue();
    CString GetCobbangleMeasureUnit(double value, int length);
    // Reads the ultrasound regions of the shown image again; 1 when it has any.
    int InitializeUSCalibration();
    // The number of calibrated regions of the shown image.
    int GetCountofCaliInfo();
    // The region under a window point; 0 when there is none (the outs cleared when the image
    // has regions at all).
    int GetCaliInfo(CPoint point, CString& unitX, CString& unitY, float& scaleX, float& scaleY, CRect& rect);
    CVRegionCalManager* GetRegionCalManager() const { return m_regions.get(); }
    // The SUV minimum, maximum and deviation lines of a PET image's pixel statistics; empty
    // without a usable header.
    CString CalculateSUVValue(CVDataInstanceInfo* instance, double minimum, double maximum, double deviation);
    // The SUV lines from a header; empty when its weight, dose, half life or times are missing.
    static CString SUVText(CDcmObjectCommon* header, double minimum, double maximum, double deviation);
    // The body-weight factor of a header, 0 when it cannot be had.
    static double SUVFactor(CDcmObjectCommon* header);
    // Seconds since midnight of a DICOM time (HH, HHMM, HHMMSS, HHMMSS.frac).
    static double MakeTime2Sec(const CString& time);
    // The image this manager's cell shows, null when it cannot be found.
    CVDataInstanceInfo* ShownInstance();
    // The outline of a calibration region: dotted red, width 1, hollow.
    void DrawRegionLine(CDC* dc, CRect rect);
    void ApplyMagFactor(double* length);
    CString GetInstKey();

    // The view's parameter set, null without one.
    IVParameter* ViewParameter() const;
    // The base position (10419) plus the component id.
    int ImageIndex();
    // The cursor resource of a tool on a function unit; 0 for no change.
    static WORD ToolCursor(int tool, const CString& unit);
    // The owner id of elements this manager's view writes (low and high words).
    void OwnerId(int& low, int& high) const;
    // Hands an element to the annotation list of the image shown in a cell of the view (its
    // owner and frame filled in) and releases it; 2, or 0 without a view parameter.
    int StoreElement(CVView* view, int cell, ANNOTATE_INFO* info);

private:
    // The children asked in turn: the first answer above 1 wins, else 1 when any answered 1.
    int RouteToChildren(int (CVUIComponent::*call)(unsigned int, POINT*), unsigned int flags, POINT* point);
    int IsValidToolAttribute();
    int IsEnableFromProperty();
    int EntryTest();
    int OptionValue(UINT id);
    CString UnitName() const;
    CString RootUnitName() const;
    bool InPosition(const POINT& point);
    std::unique_ptr<CVUIAnnotate> CreateByTool(unsigned int flags, int id, bool& selectFirst);
    std::unique_ptr<CVUIAnnotate> CreateByKind(int kind, int id);
    std::unique_ptr<CVUIAnnotate> CreateByGraphicType(int graphicType, int id);
    // Lists the object and makes it a child, which the manager frees; null (the object
    // freed) when it is no component.
    CVUIAnnotate* Append(std::unique_ptr<CVUIAnnotate> object);
    // Deletes the object at index and its element; 0 without a view parameter.
    int RemoveOne(int index, bool tellCurves);
    int IndexOfObject(const CVUIAnnotate* object) const;
    int RightClickSelect();
    int ShowPopupMenuAt(bool extras);
    int UpdateByMode(unsigned int id, bool matches);
    int UpdateCommon(unsigned int id, bool matches, int fuIndex, bool& handled);
    int UpdateAllImgData();
    int DClickChild(int result, int option, int countBefore, int index, bool& done);
    CVUIAnnotate* AnnotateOf(int childIndex);

    int m_measureEnableDiameter = 0;
    double m_measureDiameter = 0.0;
    double m_measureNewDiameter = 0.0;
    CVView* m_view = nullptr;
    CVUIWholeAnnotateManager* m_layer = nullptr;
    int m_pressX = 0;
    int m_pressY = 0;
    int m_popupFlag = 0;
    int m_displayEnabled = 1;
    std::vector<CVUIAnnotate*> m_objects;
    int m_currentTool = 0;
    int m_mode = 0;
    int m_multiSelectedCount = 0;
    int m_selectedIndex = -1;
    std::vector<int> m_copyList;
    std::recursive_mutex m_lock;
    int m_spineBackRight = 1;
    std::unique_ptr<CVRegionCalManager> m_regions;
};
