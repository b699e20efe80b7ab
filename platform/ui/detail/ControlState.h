// What the standard controls' procedures share: their state beside the widget and small helpers.
#pragma once

#include "ui/CommonControls.h"
#include "ui/detail/WindowState.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QTreeWidgetItem;
class QWidget;

namespace ui::detail {

struct State : ControlState {
    int silent = 0;           // programmatic change in progress: no notification
    int check = 0;            // buttons
    int comboItemHeight = 0;  // CB_SETITEMHEIGHT of the selection field
    int comboMadeHeight = 0;  // a combo box's height when made (face and list), until sized again
    bool comboFitting = false; // the box sizes its own face
    SCROLLINFO si{sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0};
    std::unordered_map<ULONG_PTR, QTreeWidgetItem*> items;  // tree items by handle
    ULONG_PTR nextItem = 0x100;
    std::vector<LPARAM> tabParams;
    std::vector<int> tabImages;  // TCIF_IMAGE of each tab, -1 for none
    LPARAM tabImageList = 0;     // TCM_SETIMAGELIST
    int progressStep = 10;     // PBM_SETSTEP
    bool parentColors = false; // the widget shows colours its parent chose
    int listItemHeight = 0;    // LB_SETITEMHEIGHT or the owner's measure of a fixed list
    HWND comboList = nullptr;  // a combo box's drop list and edit
    HWND comboEdit = nullptr;
    HWND comboOwner = nullptr; // the combo box a drop list belongs to
    RECT layerListRect{};      // where the layer itself last put the drop list
    int droppedWidth = 0;
    int comboChosen = -1;      // the item the program or the user chose
    bool listDropped = false;
    HBITMAP image = nullptr;   // STM_SETIMAGE of a bitmap static (not owned)
    std::shared_ptr<struct ListViewExtra> listView; // a list view's header, formats and colours
};

State& St(WindowObj& w);

// A change made by the program: the control tells its parent nothing.
struct Silent {
    State& s;
    explicit Silent(State& st) : s(st) { ++s.silent; }
    ~Silent() { --s.silent; }
    Silent(const Silent&) = delete;
    Silent& operator=(const Silent&) = delete;
};

QString Q(LPCWSTR s);
// Copies text out as WM_GETTEXT does: the length without a buffer, at most cap - 1 characters with one.
LRESULT CopyOut(const QString& s, LPWSTR out, int cap);
DWORD ButtonType(const WindowObj& w);
Qt::CheckState QtCheck(int check);
bool IsCheck(DWORD t);
bool IsRadio(DWORD t);
QString WidgetText(QWidget* q);
// A caption as drawn: one & marks a mnemonic and is not shown, && shows one.
QString WithoutMnemonics(const QString& s);
void SetWidgetText(QWidget* q, const QString& s);
QTreeWidgetItem* TreeItem(State& s, HTREEITEM h);
HTREEITEM TreeHandle(State& s, QTreeWidgetItem* item);
void ForgetTree(State& s, QTreeWidgetItem* item);

// The messages every standard control answers alike; empty when the family's procedure goes on.
std::optional<LRESULT> CommonControlMessage(WindowObj& w, UINT msg, WPARAM wParam, LPARAM lParam);

// A combo box's drop list and, for the editable kinds, its edit child.
void CreateComboChildren(WindowObj& w);
// The box's face chose an item: the list and the edit follow.
void ComboSelect(WindowObj& w, int index);
// A click on an item of a combo box's drop list.
void ComboListClicked(HWND list, int row);

// Asks the parent for the control's colours (WM_CTLCOLOR...) and gives them to its widget.
void ApplyParentColors(WindowObj& w);

// One window procedure per control family.
LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The image and painting of a bitmap static (SS_BITMAP); nothing for other messages.
std::optional<LRESULT> StaticImageMessage(WindowObj& w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A multi-line edit that also takes formatted text streamed in as RTF.
LRESULT RichEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT TrackBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ProgressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT TabProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ListViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT TreeViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT HtmlViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The widget of a local-page HTML view.
QWidget* MakeHtmlViewWidget(HWND hwnd, QWidget* parent);

}  // namespace ui::detail
