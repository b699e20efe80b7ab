#include "Wendril/ResObject.h"

#include "Wendril/EXButtonTheme.h"
#include "Wendril/EXComboBoxTheme.h"
#include "Wendril/EXEditTheme.h"
#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXHeaderCtrlTheme.h"
#include "Wendril/EXListCtrlTheme.h"
#include "Wendril/EXTabCtrlTheme.h"
#include "Wendril/EXPropertyPageTheme.h"
#include "Wendril/EXPropertySheetTheme.h"
#include "Wendril/EXScrollBarTheme.h"
#include "Wendril/EXSplitterWndTheme.h"
#include "Wendril/EXListBoxTheme.h"
#include "Wendril/EXMultiSliderCtrlTheme.h"
#include "Wendril/EXProgressCtrlTheme.h"
#include "Wendril/EXStaticTheme.h"
#include "Wendril/EXStatusBarTheme.h"
#include "Wendril/ITheme.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "Wendril/RGrip.h"
#include "Wendril/RImage.h"
#include "Wendril/RImageMap.h"
#include "Wendril/ResClassCode.h"

SResObject::SResObject() = default;
SResObject::SResObject(SResObject&&) noexcept = default;
SResObject& SResObject::operator=(SResObject&&) noexcept = default;
SResObject::~SResObject() = default;

SResObject CreateResObject(UINT classCode)
{
    SResObject made;
    switch (classCode) {
    case RES_CLASS_RIMAGE: made.image = std::make_unique<CRImage>(); break;
    case RES_CLASS_RIMAGEMAP: made.image = std::make_unique<CRImageMap>(); break;
    case RES_CLASS_RGRIP: made.image = std::make_unique<CRGrip>(); break;
    case RES_CLASS_RFONT: made.font = std::make_unique<CRFont>(); break;
    case RES_CLASS_RFONTSET: made.fontSet = std::make_unique<CRFontSet>(); break;
    case RES_CLASS_BUTTON_THEME: made.theme = std::make_unique<CEXButtonTheme>(); break;
    case RES_CLASS_COMBOBOX_THEME: made.theme = std::make_unique<CEXComboBoxTheme>(); break;
    case RES_CLASS_EDIT_THEME: made.theme = std::make_unique<CEXEditTheme>(); break;
    case RES_CLASS_LISTBOX_THEME: made.theme = std::make_unique<CEXListBoxTheme>(); break;
    case RES_CLASS_MULTISLIDERCTRL_THEME: made.theme = std::make_unique<CEXMultiSliderCtrlTheme>(); break;
    case RES_CLASS_PROGRESSCTRL_THEME: made.theme = std::make_unique<CEXProgressCtrlTheme>(); break;
    case RES_CLASS_STATIC_THEME: made.theme = std::make_unique<CEXStaticTheme>(); break;
    case RES_CLASS_STATUSBAR_THEME: made.theme = std::make_unique<CEXStatusBarTheme>(); break;
    case RES_CLASS_DIALOG_THEME: made.theme = std::make_unique<CEXDialogTheme>(); break;
    case RES_CLASS_HEADERCTRL_THEME: made.theme = std::make_unique<CEXHeaderCtrlTheme>(); break;
    case RES_CLASS_LISTCTRL_THEME: made.theme = std::make_unique<CEXListCtrlTheme>(); break;
    case RES_CLASS_TABCTRL_THEME: made.theme = std::make_unique<CEXTabCtrlTheme>(); break;
    case RES_CLASS_PROPERTYPAGE_THEME: made.theme = std::make_unique<CEXPropertyPageTheme>(); break;
    case RES_CLASS_PROPERTYSHEET_THEME: made.theme = std::make_unique<CEXPropertySheetTheme>(); break;
    case RES_CLASS_SCROLLBAR_THEME: made.theme = std::make_unique<CEXScrollBarTheme>(); break;
    case RES_CLASS_SPLITTERWND_THEME: made.theme = std::make_unique<CEXSplitterWndTheme>(); break;
    // The sheet with a page list and the frame window are registered by programs but, as
    // the file format has it, never read back as themes.
    // Each control's theme class joins here with its control: a theme record whose class
    // is not made is kept without a theme object.
    default: break;
    }
    return made;
}
