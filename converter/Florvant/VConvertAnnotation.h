// The annotation text of an image rewritten for a burnt disc: every element in the older
// element form (4-character integer coordinates, the older kind codes, one fixed style per
// kind), elements already in that form passed on unchanged. One converter may serve any
// number of texts; it collects the frame index of every element it met.
#pragma once

#include "Florvant/FlorvantExport.h"
#include "base/CString.h"

class FLORVANT_EXPORT CVConvertAnnotation {
public:
    CVConvertAnnotation();
    CVConvertAnnotation(const CVConvertAnnotation& other);
    CVConvertAnnotation& operator=(const CVConvertAnnotation& other);
    virtual ~CVConvertAnnotation();

    // Rewrites the text in place: 2 when rewritten, -1 for a text without a backslash (left
    // as it was).
    int ConvertCLOBDataforBurning(CString& text);
    // One "%4d" entry per element met, across all texts of this converter.
    CString GetFrameIndexes() const;

private:
    // 1 for an element in the older form; otherwise 0 and the element cut to its head and
    // first 14 style fields, its code removed.
    int IsLumeqFormat(CString& element);
    void ParseFrameIndex(CString element, CString code);
    // head receives what precedes the first "|", element keeps what follows it.
    void ParseCommonElement(CString& element, CString& head, int trim);
    // count 11-character decimal fields to 4-character integers, rounded half up.
    void ConvertDouble2Int(CString& head, int count);
    // -1 cuts the counted value text, -2 drops the leading count, n keeps n values.
    void DeleteString(CString& head, int mode);
    // A circle's head to its bounding square; a point list to closed segments.
    void ModifyString(CString& head, CString code);
    void SetDefaultValue(CString code, CString& style);
    void SetFontSize(CString& element);

    CString m_frameIndexes;
};
