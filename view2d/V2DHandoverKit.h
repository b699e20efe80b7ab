// What the view's hand-overs to outside programs share: the selection of the view's images,
// the system information's texts, the wait cursor and the boxes they show.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

#include <vector>

class CV2DParamSet;
class CVDataInstanceInfo;
class CVDataSeriesInfo;
class CVDataStudyInfo;
class CVDataUnit;

namespace v2dhandover {

// The selection flag (10401) of image index, read into a flag that is set before it is read.
bool IsSelected(CV2DParamSet& set, int index);
// The indexes of the selected images, in order.
std::vector<int> SelectedIndexes(CV2DParamSet& set);
// A text of the system information (global object 1001); empty when unset.
CString SystemText(UINT key);
// The text with one "/" at its end; empty stays empty.
CString WithSlash(const CString& folder);
// The series of a data unit: its own, else its study's first.
CVDataSeriesInfo* UnitSeries(CVDataUnit& unit);
// A message box with an OK button.
void ShowBox(const CString& text);
// A name made of letters, digits, ".", "-" and "_" only, not starting with "." (a key or
// UID used as one file-name level).
bool IsFileSafeName(const CString& name);
// The folder made when missing (one level); false when it is not a folder afterwards.
bool EnsureFolder(const CString& folder);
void RemoveFile(const CString& path);

// The wait cursor over the program while a hand-over blocks the message loop.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace v2dhandover
