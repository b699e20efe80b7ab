// The segmentation layer of a 2D or MPR view: the tool attributes it answers, the shared
// brush width, the conversions between view pixels, the slice's raw pixels and the volume,
// and the statistics of the current object in the shown slice. It registers with the
// segmentation operation manager for its lifetime, so that the manager can route undo and
// the volume commands to the view that shows the current data unit.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/VPoint3D.h"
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
    int Reset() override;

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
