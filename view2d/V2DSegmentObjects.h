// What the segmentation box and its advanced dialog share: the current data unit's segmented
// objects (taken under the layout manager's lock and given back on every way out), the
// resource manager of a user-interface ratio, the bitmap buttons made from the tools' button
// records, the dotted separators, the object popup menu and the commands to the GUI controller.
#pragma once

#include "base/CString.h"
#include "base/Types.h"
#include "ui/WinDef.h"

#include <cstdint>
#include <memory>

class CDC;
class CEXResMngr;
class CVDataUnit;
class CVToolsInfoData;
class CVVolumeData;
class CVVolumeObject;
class CWnd;
class CXButtonBmp;
class CXButtonGroup;
class CXTooltipWnd;

class CV2DSegmentObjects {
public:
    static constexpr UINT kFirstToggle = 30128;
    static constexpr int kToggleCount = 7;
    static constexpr UINT kMenuShow = 32771;
    static constexpr UINT kMenuHistogram = 32772;
    static constexpr UINT kMenuAddNew = 32773;
    static constexpr UINT kMenuDilate = 32774;
    static constexpr UINT kMenuErode = 32775;
    static constexpr UINT kMenuDelete = 32776;
    static constexpr UINT kMenuProtect = 32777;
    static constexpr UINT kMenuEdit = 32778;
    static constexpr UINT kMenuDuplicate = 32779;
    static constexpr UINT kMenuRename = 32780;
    static constexpr UINT kMenuShaded = 32783;
    static constexpr UINT kMenuUnshaded = 32784;
    static constexpr UINT kFirstMenuCommand = 32771;
    static constexpr UINT kLastMenuCommand = 32784;
    // The right-button release a toggle tells its owner (WM_NOTIFY code).
    static constexpr UINT kToggleRightClick = 2;
    // Posted by the multi-grip slider while a grip moves and when it is let go.
    static constexpr UINT kSliderMoved = 3026;
    static constexpr UINT kSliderDone = 3027;

    struct ObjectState {
        int shown = 0;
        int temporary = 0;
        int locked = 0; // protected
    };

    // The active virtual monitor's data unit for one use; the monitor's lock, taken only when
    // it answered a unit, is given back (command 8204) when the use ends.
    class CurrentUnit {
    public:
        CurrentUnit();
        ~CurrentUnit();
        CurrentUnit(const CurrentUnit&) = delete;
        CurrentUnit& operator=(const CurrentUnit&) = delete;

        // False without the layout manager.
        bool HasLayout() const { return m_layout; }
        CVDataUnit* Unit() const { return m_unit; }
        CVVolumeObject* Object() const;
        CVVolumeData* Volume() const;
        // Gives the lock back now; later calls do nothing.
        void Release();

    private:
        bool m_layout = false;
        CVDataUnit* m_unit = nullptr;
    };

    static int Count(CVVolumeObject* object);
    static ObjectState State(CVVolumeObject* object, int k);
    static CString Name(CVVolumeObject* object, int k);
    // The storage slot of object k; -1 when it has none.
    static int Slot(CVVolumeObject* object, int k);
    // The shading of a slot: 1 shaded, 0 unshaded (1 when the object does not answer).
    static int Shading(CVVolumeObject* object, int slot);
    static void SetShading(CVVolumeObject* object, int slot, int shaded);
    static int SetInt(CVVolumeObject* object, unsigned int id, int value, const int* index);

    // Resource managers by ratio: below 120 global object 1008, below 160 1012, else 1011.
    static UINT ResourceManagerId(int ratio);
    static CEXResMngr* Resources(int ratio);
    // The theme of an id in the ratio's resource manager; null when either is missing.
    static class ITheme* Theme(int ratio, UINT id);

    // A bitmap button (toggle: an object toggle of index) from the plug-in's button record of
    // the id, drawn by the toolbar theme in the colour, added to the group; null when the id
    // has no record or the window cannot be made.
    static CXButtonBmp* AddButton(CWnd* parent, CXButtonGroup& group, UINT id, int ratio, COLORREF colour,
                                  int toggleIndex);
    // The protected mark of an object toggle.
    static void SetProtectedMark(CXButtonBmp* toggle, int on);
    static int GetProtectedMark(const CXButtonBmp* toggle);

    // One pixel of (66,68,81) every third pixel from `from` to `to`, the last dot (128,130,145).
    static void DottedLine(CDC* dc, int from, int to, int at, bool vertical);

    // The object menu of toggle id over the current unit, opened at the cursor with the owner
    // (steps of the menu: a toggle at or past the object count opens nothing); true when shown.
    static bool ShowObjectMenu(CWnd* owner, UINT toggleId);
    // The menu's items for object k of the object (null on failure); the caller destroys it.
    static HMENU BuildObjectMenu(CVVolumeObject* object, int k);

    // Runs one command of the object menu on object k (Show is the caller's).
    static void RunObjectCommand(UINT command, int k);
    // Flips the shown flag of object k of the current unit; false without a unit.
    static bool ToggleShown(int k);

    // The command to the plug-in's GUI controller through the controller manager.
    static int SendToController(HWND window, UINT command);
    // The plug-in's tools-info record (type 0); null without one.
    static CVToolsInfoData* ToolsInfo();
    // A segmentation setting of state group 12200; the fallback when the manager does not answer.
    static int Setting(unsigned int id, int fallback);
};
