// What the pages of the 2D settings sheet share: the settings object and the change mark of
// their sheet, the resource manager under a window, the plug-in's own page templates, themed
// controls made over template children, and drop lists that select by stored value.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXStatic.h"
#include "base/CString.h"
#include "ui/DialogTemplate.h"

#include <memory>
#include <vector>

class CEXResMngr;
class CVProperties;
class CWnd;

namespace v2dsettings {

// The settings object of the sheet that is the window's parent; null without one.
CVProperties* SheetProperties(const CWnd* page);
// Marks the parent sheet changed, so that it stores the settings object on OK or Apply.
void ReportChange(const CWnd* page);
// The resource manager and the resource ratio of the monitor under the window's centre.
CEXResMngr* ResourcesUnder(const CWnd* window);
float RatioUnder(const CWnd* window);
// The height of a drop list's edit part and items: 6 + trunc(10 x ratio).
int ListItemHeight(float ratio);

// The plug-in's templates are registered by a name of its own: the imaging library holds
// templates of the same numbers.
LPCWSTR TemplateName(UINT id);
void RegisterTemplate(UINT id, const CDialogTemplate& page);

// An integer setting; the fallback when the object is missing or does not answer the id.
int ReadSetting(CVProperties* properties, UINT id, int fallback);
void WriteSetting(CVProperties* properties, UINT id, int value);

// Selects the entry whose item value is the value; an unknown value selects the fallback's
// entry instead, so that applying never stores a value the list does not hold.
void SelectByValue(CComboBox& list, int value, int fallback);
// The selected entry's item value; the fallback without a selection.
int SelectedValue(const CComboBox& list, int fallback);
void FillNumbered(CComboBox& list, int first, int last);
void SetItemHeights(CEXComboBox& list, int height);

// Themed controls over the children of one page or dialog, kept for the window's life.
class CThemedControls {
public:
    CEXButton* Button(CWnd* parent, int id, CEXResMngr* resources, UINT theme);
    CEXStatic* Label(CWnd* parent, int id, CEXResMngr* resources, UINT theme);
    CEXEdit* Edit(CWnd* parent, int id, CEXResMngr* resources, UINT theme);
    CEXComboBox* DropList(CWnd* parent, int id, CEXResMngr* resources, UINT theme);
    void Clear();

private:
    std::vector<std::unique_ptr<CWnd>> m_controls;
};

// Replaces a child's text by a text of the plug-in's table; id 0 keeps the template's text.
void SetLabel(CWnd* parent, int id, UINT textId);
// Widens a themed label narrower than its caption in its theme's font to that width; the
// controls right of it on its row move along by as much.
void FitLabelToCaption(CWnd* parent, CEXStatic& label);

} // namespace v2dsettings
