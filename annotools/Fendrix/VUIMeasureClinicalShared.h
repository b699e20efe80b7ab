// Operations the clinical measurement tools share whatever their figure: the size of a text in
// the object's own font on its view's window, the hit test of one line segment and the round
// marks at a segment's ends. The acetabular angle, the spine and the simple Cobb angles, the
// ratio and the centre-line tools call them.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/framework/VPoint3D.h"
#include "base/CString.h"
#include "base/Types.h"
#include "ui/Rect.h"

class CDC;
class CVUIAnnotate;
class CVUIAnnotateManager;
class CVUIComponent;

class FENDRIX_EXPORT CVUIMeasureClinicalShared {
public:
    // The extent of the text as the object draws it: its font for the hosting view's rectangle
    // on a device context of that view's window; (0, 0) without the window or a device context.
    // An empty text measures as empty.
    static CSize GetTextSize(CVUIAnnotate& object, CVUIComponent& component, const CString& text);
    // 12 when the point lies on the segment a-b within the manager's tolerance, else 0.
    static int HitTestLine(CVUIAnnotateManager* manager, POINT point, const CVPoint3D<double>& a,
                           const CVPoint3D<double>& b);
    // A black mark under a coloured one at both ends; nothing for a segment shorter than 1.
    static void DrawEndPoints(CDC* dc, const CVPoint3D<double>& a, const CVPoint3D<double>& b, COLORREF colour);
};
