// The player of an MPEG-in-DICOM image's movie. Only its export is here: the movie file goes to
// the movie export of the thumbnail bar under the cursor.
#pragma once

#include "api/framework/CorbantExport.h"
#include "base/CString.h"

class CVView;

class CORBANT_EXPORT CVMpeg2Dicom {
public:
    // The mode is not used.
    explicit CVMpeg2Dicom(int mode = 0) { (void)mode; }

    // Hands the movie file and the view to the layout manager (command 8315, with the cursor's
    // screen position); 0.
    int MPEG2_EXPORT(CString path, CVView* view);
};
