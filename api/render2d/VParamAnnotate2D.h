// The annotation elements of one 2D image: the list the drawable objects store themselves in
// (ids 11101 and up, routed here by the 2D view parameter), the element copy and release, and
// the two text forms of the archive: the annotation text of an image and its 3D form for the
// slice views of volume data.
#pragma once

#include "api/annotation/AnnotateRecords.h"
#include "api/framework/VParameter.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <vector>

class CPoint;
class CVDataFrameInfo;
class CVDataInstanceInfo;
class CVDataUnit;
class CVParam2D;
class CVView;
class CXGSPSInfo;
struct _GSPS_GRAPHIC_OBJECT;
struct _GSPS_TEXT_OBJECT;
class CVAnnotationGSPSParts;

class CORBANT_EXPORT CVParamAnnotate2D : public CVParameter {
public:
    explicit CVParamAnnotate2D(CVParam2D* owner = nullptr);
    ~CVParamAnnotate2D() override;
    CVParamAnnotate2D(const CVParamAnnotate2D&) = delete;
    CVParamAnnotate2D& operator=(const CVParamAnnotate2D&) = delete;

    // 11101 the element of an id and kind (-1 any) at the frame in extra, 11103 the last named
    // id, 11110 the count, 11112 the element at the list position held in the id field,
    // 11116 the tool value, 11117 the template points (into the second word of a pair).
    int GetParam(std::uint64_t id, void* value, void* extra) override;
    // 11101 adds or replaces the element of the same id and frame, 11105 removes one by id,
    // 11108 and 11119 remove all, 11116 the tool value, 11123 removes a list of ids; the
    // removals answer 0. 11118, 11125, 11126, 11136, 11139 to 11141 and 11146 only answer 2.
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override;
    int Refresh() override;
    // An empty parameter without an owner.
    IVParameter* Duplicate() override;
    // The annotation text as the child element "CLOB"; the elements stay.
    int SaveParam(void* node) override;
    // The block 5833, 50000 (count with the terminator), 50001 (UTF-16LE), 5834; the elements stay.
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    // After tag 5833: the tag following the block, -1 at the end, 0 for a broken block.
    int LoadParam(CVPresentationStateAgent* agent) override;

    // Presentation states. Appends the elements' text and graphic objects to the record and
    // clears its conversion mark for any element it cannot store; always 2.
    int SaveAsGSPS(CXGSPSInfo* record);
    // Elements of kinds 20 and 19 for the record's objects, for an image of that size; 2.
    int PrepareGSPSProcessing(CXGSPSInfo* record, int width, int height);
    // Every element goes, whatever its origin.
    int RemoveGSPSData();
    // 2 converted, 0 for a point outside any image.
    int ConvertGSPSTextObjToParam(const _GSPS_TEXT_OBJECT* object, ANNOTATE_TEXT_OBJECT* target,
                                  const CXGSPSInfo* record);
    // 2 converted, 0 for a type or point count it cannot take.
    int ConvertGSPSGraphicObjToParam(const _GSPS_GRAPHIC_OBJECT* object, ANNOTATE_GRAPHIC_OBJECT* target,
                                     const CXGSPSInfo* record);
    // A DISPLAY point (fractions of the displayed area) as an image pixel.
    CPoint ConvertDisplayPosition(const CXGSPSInfo* record, double x, double y);
    // The view's zoom; 0 outside a 2D view.
    double GetZoomFactor();
    // The scale of arrow heads and ticks for the view's zoom.
    double CalcZoomFactor();
    void SetPresentationStateFlag(int flag) { m_presentationStateFlag = flag; }
    float GetZoomRatio() const { return m_zoomRatio; }

    // Record to presentation-state objects, one per kind family; 2 stored, 0 not storable.
    int ConvertAnnotationParamToGSPS(const ANNOTATE_ANNOTATION* r, CVAnnotationGSPSParts& out);
    int ConvertAnnotationArrowParamToGSPS(const ANNOTATE_ANNOTATION_ARROW* r, CVAnnotationGSPSParts& out);
    int ConvertMeasureLineParamToGSPS(const ANNOTATE_MEASURE_LINE* r, CVAnnotationGSPSParts& out);
    int ConvertMeasureAngleParamToGSPS(const ANNOTATE_MEASURE_ANGLE* r, CVAnnotationGSPSParts& out);
    int ConvertMeasureCurveParamToGSPS(const ANNOTATE_MEASURE_CURVE* r, CVAnnotationGSPSParts& out);
    int ConvertMeasureRectParamToGSPS(const ANNOTATE_MEASURE_AREA_RECTANGLE* r, CVAnnotationGSPSParts& out);
    int ConvertMeasureEllipseParamToGSPS(const ANNOTATE_MEASURE_AREA_ELLIPSE* r, CVAnnotationGSPSParts& out);
    int ConvertGraphicObjParamToGSPS(const ANNOTATE_GRAPHIC_OBJECT* r, CVAnnotationGSPSParts& out);
    int ConvertTextObjParamToGSPS(const ANNOTATE_TEXT_OBJECT* r, CVAnnotationGSPSParts& out);
    // Also the spine Cobb angle's.
    int ConvertMeasureCobbAnlgeParamToGSPS(const ANNOTATE_POINTS_RECORD<10, 3>* r, CVAnnotationGSPSParts& out);
    int ConvertMeasureCenterLineParamToGSPS(const ANNOTATE_MEASURE_CENTER_LINE* r, CVAnnotationGSPSParts& out);
    int ConvertMeasureCTRatioParamToGSPS(const ANNOTATE_MEASURE_CT_RATIO* r, CVAnnotationGSPSParts& out);
    // Also the parallel lines'.
    int ConvertMeasureLimbLDParamToGSPS(const ANNOTATE_POINTS_RECORD<10, 2>* r, CVAnnotationGSPSParts& out);
    int ConvertMeasureCenterLineAngleParamToGSPS(const ANNOTATE_MEASURE_CENTER_LINE_ANGLE* r,
                                                 CVAnnotationGSPSParts& out);
    int ConvertAnnotationMultipleCircleParamToGSPS(const ANNOTATE_MULTIPLE_CIRCLE* r, CVAnnotationGSPSParts& out);
    int ConvertAnnotationCurveParamToGSPS(ANNOTATE_ANNOTATION_CURVE* r, CVAnnotationGSPSParts& out);
    int ConvertMeasureCircleParamToGSPS(const ANNOTATE_MEASURE_AREA_CIRCLE* r, CVAnnotationGSPSParts& out);
    int ConvertMeasureAcetabularAngleParamToGSPS(const ANNOTATE_MEASURE_ACETABULAR_ANGLE* r,
                                                 CVAnnotationGSPSParts& out);
    int ConvertMeasureCTRatio2ParamToGSPS(const ANNOTATE_MEASURE_CT_RATIO2* r, CVAnnotationGSPSParts& out);
    // A freehand region as its closed outline and value; a profile as its line.
    int ConvertMeasureFreehandParamToGSPS(const ANNOTATE_MEASURE_AREA_FREEHAND* r, CVAnnotationGSPSParts& out);
    int ConvertMeasureProfileParamToGSPS(const ANNOTATE_MEASURE_PROFILE* r, CVAnnotationGSPSParts& out);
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
    // Frees the element's record (and shape) only.
    static void ReleaseRecord(ANNOTATE_INFO* element);
    // Gives target made's kind, record and property in place of its own record, then frees made:
    // how an object answers for its element.
    static void TakeMadeRecord(ANNOTATE_INFO* target, ANNOTATE_INFO* made);
    // Removes and frees the first element of the id; 1 when there was one.
    static int RemoveFirstOf(std::vector<OwnedAnnotateElement>& elements, int id);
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
    struct BodyParts;
    static bool AnnotationBody(const ANNOTATE_INFO* element, int byteMode, BodyParts& parts);
    static bool MeasureBody(const ANNOTATE_INFO* element, int byteMode, BodyParts& parts);
    static bool SkeletalBody(const ANNOTATE_INFO* element, int byteMode, BodyParts& parts);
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

    // Registers an area measurement read from stored annotations with the curve manager: 1,
    // also without an owner; 0 without the view, data unit or image.
    int AddTICInfo(const ANNOTATE_INFO* element);
    // Reads the torsiometer template file into the template points: 1 read, 0 otherwise.
    int LoadTorsiometerXML(const CString& path);
    const std::vector<AnnotatePoint>& GetTemplatePoints() const { return m_templatePoints; }

private:
    // A value of the option store; 0 without the store.
    static int Option(UINT id);
    int LastNumber() const;
    // The kept records of the text read, after what the writer wrote (only those the
    // instance's text lacks when missingOnly is set).
    void AddKeptRecords(CVDataInstanceInfo* instance, const CString& written, bool missingOnly) const;
    int OwnerInt(unsigned int id, int fallback);
    // The view that shows the owner; null without an owner, relation manager or view.
    CVView* ShownView();
    // 1 for the 2D writer and reader ("2D", "FMX", "Mammo"), 0 for the 3D ones, -1 without a view.
    int Uses2DForm();
    // The text of all elements in the form of the view; false when it cannot be written.
    bool WriteForm(CString& text);
    void ReadForm(const CString& text, bool form2D);
    // The first element of the id (and kind unless -1) at the frame, or at any frame.
    ANNOTATE_INFO* FindElement(int id, int kind, int frame, bool anyFrame) const;
    void ConvertElementToGSPS(ANNOTATE_INFO* element, CXGSPSInfo* record);
    // The instance the owner shows, and its data unit when asked for.
    CVDataInstanceInfo* ShownInstance(CVDataUnit** unit = nullptr);
    int ReadRecord(const CString& code, CString body, int count, bool plain, int position, std::vector<int>& frames,
                   bool& useFrameTable, int& number, const CString& whole);
    OwnedAnnotateElement ReadFullRecord(const CString& code, const CLOB_INFO& split, int count, int extra);
    OwnedAnnotateElement ReadRecord3D(const CString& code, const CLOB_INFO& split, int count, int extra);
    OwnedAnnotateElement ReadPlainRecord(const CString& code, const CString& body, int count);
    static std::vector<int> FrameTableOf(const CString& rest, int count);
    CString ElementBody3D(const ANNOTATE_INFO* element, CString& code);

    CVParam2D* m_owner;
    std::vector<OwnedAnnotateElement> m_elements;
    int m_lastId = -1;
    int m_toolValue = 0;
    std::vector<AnnotatePoint> m_templatePoints;
    float m_zoomRatio = 1.0F;
    int m_presentationStateFlag = 0;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    // Set while it holds the instance's annotations.
    bool m_prepared = false;
    // Records of the text read that made no element (other writers' elements, codes it does
    // not know, heads it refused), each with its closing backslash: the write-back keeps them.
    std::vector<CString> m_keptRecords;
};
