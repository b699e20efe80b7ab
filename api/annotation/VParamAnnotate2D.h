// The annotation elements of one 2D image: the list the drawable objects store themselves in
// (ids 11101 and up, routed here by the 2D view parameter), the element copy and release, and
// the two text forms of the archive: the annotation text of an image and its 3D form for the
// slice views of volume data.
#pragma once

#include "api/annotation/AnnotateRecords.h"
#include "api/framework/CorbantExport.h"
#include "api/framework/VParameter.h"
#include "base/CString.h"

#include <vector>

class CVDataFrameInfo;
class CVDataInstanceInfo;
class CVDataUnit;
class CVParam2D;
class CXGSPSInfo;

class CORBANT_EXPORT CVParamAnnotate2D : public CVParameter {
public:
    explicit CVParamAnnotate2D(CVParam2D* owner);
    ~CVParamAnnotate2D() override;
    CVParamAnnotate2D(const CVParamAnnotate2D&) = delete;
    CVParamAnnotate2D& operator=(const CVParamAnnotate2D&) = delete;

    // 11101 the element of an id (value: its id in, the element out), 11110 the count,
    // 11112 the element at the list position the value's id carries (extra, when given: the
    // frame shown; an element of another frame is not answered unless option 12029 is set).
    int GetParam(std::uint64_t id, void* value, void* extra) override;
    // 11101 adds or replaces the element of the same id and frame, 11105 removes one by id,
    // 11123 those of a list of ids (value: std::vector<int*>), 11108 and 11119 remove all.
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override;
    // The presentation state's graphics for an image of that size.
    int PrepareGSPSProcessing(CXGSPSInfo* record, int width, int height);
    int RemoveGSPSData();
    // Writes the elements back as the instance's annotation text; the shutter, scout-line and
    // volume-measurement elements of the old text are kept. Nothing while it holds none of the
    // instance's annotations (before a text was handed over, or while a presentation state's
    // graphics are shown and untouched).
    int UpdatePSToData(CVDataInstanceInfo* instance, CVDataFrameInfo* frame);
    CVParam2D* GetOwner() const { return m_owner; }
    // The parameter's lock for std::lock_guard.
    void lock() { LockParam(); }
    void unlock() { UnlockParam(); }

    // Elements and records.
    static void InitPropertyValue(ANNOTATE_INFO* element);
    // 2 when copied, 0 for a kind without a 2D record.
    static int AssignAnnotateInfo(const ANNOTATE_INFO* source, ANNOTATE_INFO* target, int deepCopy, int createRecord);
    // 2 when copied, 0 for a graphic type outside 1 to 7.
    static int AssignGraphicObjInfo(const ANNOTATE_GRAPHIC_OBJECT* source, ANNOTATE_GRAPHIC_OBJECT* target,
                                    int createShape);
    // Frees an element with its record (and a graphic object's shape).
    static void ReleaseElement(ANNOTATE_INFO* element);
    void DestoryArray();
    int GetCount() const { return static_cast<int>(m_elements.size()); }
    // Null outside the list.
    ANNOTATE_INFO* GetAt(int position) const;
    // The parameter takes the element.
    void AddElement(ANNOTATE_INFO* element);

    // The annotation text (writer): 1 written or nothing but reached the end; 0 when the
    // relation or scout manager is missing or there is nothing to write (output untouched).
    int ConvertAnnotation2CLOBData(CString& out, int byteMode);
    int IsMultiAnnoMode(CVDataInstanceInfo* instance);
    int GetMultiFrameIndex();
    int IsPseudoMode();
    CString ConvertPseudoColor2String();
    // The element's body without its code: head, "|", the style fields (and the extra).
    CString ElementBody(const ANNOTATE_INFO* element, int byteMode, CString& code);
    static void GetProperties(const ANNOTATE_INFO* element, CString& out, int line, int fill, int font, int box);
    static int ConvertMemoToString(CString& out, int byteMode, const ANNOTATE_MEMO* memo);
    static void ConvertPoint2strValueforEllipse(const AnnotatePoint* points, double rotation, int count, CString& out);
    static void ConvertPoint2strValueforAnnotationCurve(const AnnotatePoint* points, int count, int headStyle,
                                                        CString& out);
    static void ConvertPoint2strValueforMultipleCobbAngle(const ANNOTATE_MEASURE_MULTIPLE_COBB_ANGLE* record,
                                                          CString& out);

    // The annotation text (reader): appends the elements the text describes; always 2.
    int PrepareCLOBDataProcessing(CString text);
    static int GetType(const CString& code);
    static void SetProperties(ANNOTATE_INFO* element, const CLOB_INFO& split, int line, int fill, int font, int box);
    int SetPseudoColor(const CString& text);
    static void ParseXYValue2(const CString& code, const CString& head, int count, AnnotatePoint* points,
                              CString& first, CString& second);
    static void ParseXYValueforEllipse(const CString& head, int count, AnnotatePoint* points, double& rotation);
    static void ParseXYValueforAnnotationCurve(const CString& head, int count, int& headStyle, AnnotatePoint* points);
    static void ParseXYValueforMultipleCobbAngle(const CString& head, ANNOTATE_MEASURE_MULTIPLE_COBB_ANGLE* record);

    // The 3D form of the slice views of volume data: 1 written, 0 without elements (output
    // untouched); the reader appends and always answers 2.
    int ConvertAnnotation2CLOBDatafor3D(CString& out);
    int PrepareCLOBDataProcessingfor3D(CString text);

    // Registers an area measurement read from stored annotations with the curve manager.
    void AddTICInfo(const ANNOTATE_INFO* element);

private:
    // A value of the option store; 0 without the store.
    static int Option(UINT id);
    int LastNumber() const;
    // The kept records of the text read, after what the writer wrote (only those the
    // instance's text lacks when missingOnly is set).
    void AddKeptRecords(CVDataInstanceInfo* instance, const CString& written, bool missingOnly) const;
    int OwnerInt(unsigned int id, int fallback);
    // The instance the owner shows, and its data unit when asked for.
    CVDataInstanceInfo* ShownInstance(CVDataUnit** unit = nullptr);
    int ReadRecord(const CString& code, CString body, int count, bool plain, int position, std::vector<int>& frames,
                   bool& useFrameTable, int& number, const CString& whole);
    ANNOTATE_INFO* ReadFullRecord(const CString& code, const CLOB_INFO& split, int count, int extra);
    ANNOTATE_INFO* ReadRecord3D(const CString& code, const CLOB_INFO& split, int count, int extra);
    ANNOTATE_INFO* ReadPlainRecord(const CString& code, const CString& body, int count);
    static std::vector<int> FrameTableOf(const CString& rest, int count);
    CString ElementBody3D(const ANNOTATE_INFO* element, CString& code);

    CVParam2D* m_owner;
    std::vector<ANNOTATE_INFO*> m_elements;
    CXGSPSInfo* m_record = nullptr;
    // Set while it holds the instance's annotations.
    bool m_prepared = false;
    // Records of the text read that made no element (other writers' elements, codes it does
    // not know, heads it refused), each with its closing backslash: the write-back keeps them.
    std::vector<CString> m_keptRecords;
};
