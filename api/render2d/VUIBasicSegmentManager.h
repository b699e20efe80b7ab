// The segmentation layer of a 2D or MPR view: the tool attributes it answers, the shared
// brush width, the conversions between view pixels, the slice's raw pixels and the volume,
// and the statistics of the current object in the shown slice. It registers with the
// segmentation operation manager for its lifetime, so that the manager can route undo and
// the volume commands to the view that shows the current data unit.
#pragma once

#include "api/framework/VPoint3D.h"
#include "api/host/CorbantExport.h"
#include "api/render2d/VUIComponent.h"
#include "api/segmentation/VBasicSegmentUndo.h"
#include "base/CString.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CPtrArray;
class CVDataUnit;
class CVMatrix4D;
class CVView;
class IVParameter;
struct _IMAGE_2D;
struct SEG_INFO_CMD;
struct _SEG_INFO_BASIC;
struct SEG_INFO_TEMPLATE;

class CORBANT_EXPORT CVUIBasicSegmentManager : public CVUIComponent {
public:
    // Statistics of the current object in the shown slice.
    enum : int { kMean = 0, kMaximum, kMinimum, kDeviation, kArea, kStatisticCount };
    static constexpr int kFirstAttribute = 12201;
    static constexpr int kLastAttribute = 12298;

    explicit CVUIBasicSegmentManager(CVView* view);
    ~CVUIBasicSegmentManager() override;
    CVUIBasicSegmentManager(const CVUIBasicSegmentManager&) = delete;
    CVUIBasicSegmentManager& operator=(const CVUIBasicSegmentManager&) = delete;

    // Mouse, key and wheel events reach nothing until the tool is one of this component's
    // and the view's volume is loaded.
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int DClick(unsigned int flags, CPoint point) override;
    int IsSelected() override;
    int Select(POINT* point) override;
    int Leave() override;
    int Reset() override;
    // Reset without the base's: the drawings go one by one from the front.
    int UpdateFromParam();

    CVView* GetView() const { return m_view; }
    // Exchanges the view's last step with its state before; 2 done, 0 nothing recorded.
    virtual int Undo();
    // Commands 3-7 on the slice, 8 and 11 on the volume, 9 and 10 on the templates; the
    // command's result, 0 when nothing was done.
    virtual int CallSegmentModule(int command, int attribute);
    // A finished drawing as a template of the view's segmentation parameter; 2, or 0 when no
    // record can be made for the command.
    virtual int SavePoint2Param(int isNew, int execute, int erase, int id, int command, int drawType, CPtrArray* points,
                                CPtrArray* secondPoints, int noReverse, SEG_INFO_TEMPLATE* collector);
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    void NotifyUndo();
    int RemoveAllDraws();
    // The drawings of a template id (erase: its region goes too); 2 when one was removed.
    int RemoveDraw(int id, int erase);
    // The first drawing selected for editing (the delete key); 2, or 0 with none selected.
    int RemoveSelectedDraw();
    // Seeds standing alone on one of the points go, into the undo step's removed templates;
    // the list is emptied. 1 when a seed was removed.
    int RemoveRestoredSeedDraw(CPtrArray* points);
    // A seed drawing and template at the raw point, stored without running; 2.
    int MakeNewSeed(CVPoint3D<double> point, SEG_INFO_TEMPLATE* collector);
    // One seed per point of a grow request's seeds; 1 when it listed any.
    int MakeNewSeeds(SEG_INFO_CMD* grow, SEG_INFO_TEMPLATE* collector);
    // Copies of the seed points of every seed template but the excluded one.
    void GetSeedList(CPtrArray* list, int excludedId);
    // The drawing (and, for seeds and regions, the template) of a removed template; 2, or 0
    // for a drawing type without a tool.
    int UndoDrawTemplate(SEG_INFO_CMD* request);
    void UnSelectWOThis(int index);
    // The pointer's shape for the current tool, in the view's window.
    void UpdateMouseCursor(unsigned int flags);
    // Tools' drawings follow these view changes (zoom, pan, slice ...).
    static bool IsViewChangeId(unsigned int id);
    // The tool for the current attribute's drawing type, started at the point; 2, or 0 for a
    // type without a tool.
    int CreateDraw(unsigned int flags, POINT* point);
    // The action attributes (12257 ... 12281): 1 when the attribute is one, run with execute.
    int DoClickProcess(int execute);

    // The engine's request kind, the drawing type and the cursor of a tool attribute; 0 for
    // an attribute without one.
    static int GetCommandFromAttrib(int attribute);
    static int GetTypeFromAttrib(int attribute);
    static int GetCursorFromAttrib(int attribute);
    // Only seeds and regions follow the slice.
    static bool IsPropagatable(int command) { return command == 101 || command == 103; }

    int IsValidToolAttribute();
    int GetNewID() { return m_nextId++; }
    // In view pixels; with imagePixels divided by the view's zoom, at least 1, rounded.
    int GetBrushWidth(int* width, int imagePixels);
    // Clamped to 1..50 for every view.
    void SetBrushWidth(int width);

    // raw <-> view pixels (10060) and raw -> volume (inverse of 10059), in place.
    int VP2IP(CPtrArray* points);
    CVPoint3D<double> VP2IP(CVPoint3D<double> point);
    int IP2VP(CPtrArray* points);
    CVPoint3D<double> IP2VP(CVPoint3D<double> point);
    int VP2VP3D(CPtrArray* points);
    CVPoint3D<double> VP2VP3D(CVPoint3D<double> point);

    // The slice image (a copy the caller frees with array delete); 1.
    int GetImage(_IMAGE_2D* image, int fuIndex, int slot);
    void CallAnalysisCalculator();
    CString MakeAnalysis2Text();
    double GetStatistic(int which) const { return which >= 0 && which < kStatisticCount ? m_statistics[which] : 0.0; }

    int Draw(CDC* dc) override;
    // 101 rebuild, 102 threshold only, 104 from the volume only; 2, or 0 without image or mask.
    int MaskUpdate(int command, int withAnalysis);
    // Bits 0x02 and 0x08 of a slice-sized mask from the volume; rawToVoxel maps slice pixels.
    void AnyMaskLoad(unsigned char* mask, CSize size, const CVMatrix4D& rawToVoxel);
    // Bit 0x02 into the current object's bit of the volume; 2, or 0.
    int AnyMaskSave(const unsigned char* mask, CSize size, const CVMatrix4D& rawToVoxel);
    int MaskSave(const unsigned char* mask, CSize size);
    int ClearMaskVolume();
    int DrawSegmentationView(CDC* dc, int attribute);
    // The tolerance preview (bit 0x20) grown from the pointer; 2, or 0.
    int ToleranceGrowingTemp(POINT* point);
    int DrawGrowPreview(CDC* dc);
    int DrawPaintBrush(CDC* dc);
    // One slice along the normal of an MPR view's plane (the sign of direction).
    void NextSlice(double direction);
    void DrawInformation(CDC* dc);
    void DrawTextValue(CDC* dc, int offset, const CString& text);
    RECT GetTextBox() const { return m_textBox; }
    void SetTextBox(const RECT& box) { m_textBox = box; }
    // The last mask written into the volume.
    std::vector<unsigned char> GetImageBackup() const;

    // Tool settings of the view's state (group 12200).
    void GetThreshold(int* lower, int* upper);
    int GetTolerance();
    int GetBeUseTolerance(int* out = nullptr);
    int GetReverse();
    int IsAutoTemplate();
    int IsTempGrowMode(int attribute);

protected:
    IVParameter* GetViewParam() const;
    // The view the relation manager knows: the view itself, or the view at its root.
    CVView* RelatedView() const;
    CVDataUnit* GetDataUnit() const;
    int GetSlot() const;
    int GetFUIndex() const;
    // A view-slot id: the view's function-unit index and this view's cell.
    std::uint64_t ViewSlotId(unsigned int id) const;
    int CurrentAttribute() const;

private:
    int GetSetting(unsigned int subId, int fallback);
    SEG_INFO_CMD* MakeRecord(int command, CPtrArray* points, CPtrArray* secondPoints);
    // Copies of the view's templates from the segmentation parameter: by index, the latest
    // (-2) or the previous version (-1); owned by the caller.
    SEG_INFO_CMD* ReadTemplate(int index);
    int SliceCommand(int command, int attribute);
    int ExecuteLatest(_SEG_INFO_BASIC& target, CSize size);
    int ExecuteChanged(_SEG_INFO_BASIC& target, CSize size);
    int ReapplyTemplates(_SEG_INFO_BASIC& target, CSize size);
    void StartSliceStep(const _SEG_INFO_BASIC& target, CSize size);
    void RestoreTemplateLists();
    int TextBoxDragging(unsigned int flags, POINT* point);
    void ClearForReset();
    void RemoveEmptyDraws();
    // The box kept in the view; textHeight: the text's height in view pixels, as drawn.
    void KeepTextBoxInView(RECT& box, int textHeight);
    void KeepTextBoxAboveBand(RECT& box, LONG head, LONG foot, int textHeight);
    // The heights of a reformatted cell's own texts at its foot and at its top; false when it
    // has none.
    bool CellTextBands(int& band, int& topBand);
    // The box as the text will fill it, kept in the view before anything is drawn.
    void PlaceTextBox(CDC* dc, const CString& text);
    // Every third view pixel of the slice in the colour of its mask byte (previewOnly: bit
    // 0x20 alone; without preview the preview bit is not shown).
    void PaintSliceMask(CDC* dc, const unsigned char* mask, const int size[2], int preview, int previewOnly);
    // The tool-valid flag's change seen by the observer: 2 or 0 when it changed, -1 when not.
    int EnableChange(int before);
    int StateUpdate(CVSubject* subject, std::uint64_t packedId);
    int SliceChanged(unsigned int id);
    IVUI* Tool(int index);
    int RunSliceCommand(int command, int attribute, _SEG_INFO_BASIC& target, CSize size);
    int VolumeCommand(int command, int attribute);
    void UndoSlice();
    void UndoVolume();
    // The current object's bit in the volume (made when there is none), 0 without one.
    unsigned char CurrentObjectBit();
    CVMatrix4D ViewMatrix(unsigned int id) const;
    int Transform(CPtrArray* points, const CVMatrix4D& matrix) const;

    int m_viewComponentId = 0;
    int m_hover = 0;
    int m_nextId = 1;
    CVView* m_view;
    int m_toolValid = 0;
    int m_lastMouse[2] = {-1, -1};
    RECT m_textBox{0, 0, 0, 0};
    double m_statistics[kStatisticCount] = {0.0, 0.0, 0.0, 0.0, 0.0};
    COLORREF m_selectedColour = 0xFF00FF;
    COLORREF m_textColour = 0xFFFFFF;
    int m_textBoxFlag = 0;
    std::vector<unsigned char> m_imageBackup;
    CSize m_backupSize{0, 0};
    int m_notifyGuard = 0;
    CVBasicSegmentUndo m_undo;
    mutable std::recursive_mutex m_lock;
};
