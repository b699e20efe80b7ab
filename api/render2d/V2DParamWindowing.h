// The windowing of one 2D image: window centre and width, the stored range the window
// table covers, inversion, the image's VOI state and pixel padding. The window table and
// the presentation-state preparation join this class with the 2D renderer.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/framework/ImageCommon.h"
#include "api/framework/VParameter.h"
#include "base/CString.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CXGSPSInfo;
class CDcmItem;
class CVDataFrameInfo;
class CVDataInstanceInfo;
struct _GSPS_VOILUT;

// The image buffer handed to the presentation-state preparation.
struct _IMAGE_2D {
    int bytesPerPixel = 0;
    void* pixels = nullptr;
    int width = 0;
    int height = 0;
};

class CORBANT_EXPORT CV2DParamWindowing : public CVParameter {
public:
    CV2DParamWindowing();
    ~CV2DParamWindowing() override;

    // 2 for the ids the parameter answers, -1 for others.
    int GetParam(std::uint64_t id, void* value, void* extra) override;
    // 2 handled (0 for a drag that changed nothing), -1 refused; everything is refused while
    // the width is 0.
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int SaveParam(void* node) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;
    // No window (width -1), no inversion; the description follows the VOI choice.
    int Reset(int flag) override;
    // Everything but the inversion, with a copy of the window table.
    IVParameter* Duplicate() override;
    // The window, the stored range and the rescale, with a copy of the window table;
    // neither the inversion, the VOI state, the descriptions nor the LUT function.
    CVParameter& operator=(const CVParameter& source) override;
    int SetCommonImageAttribute(_IMAGE_COMMON& image) override;

    int SetPixelPaddingInfo(int flag, unsigned short value, unsigned short limit);
    int SetRescale(int flag, double slope, double intercept);
    int SetPostIntercept(double value);

    int PrepareColorProcessing(int invert);
    int PrepareGSPSProcessing(CXGSPSInfo* gsps, _IMAGE_2D* image, int minimum, int maximum, int invert,
                              int multiFrame);
    int SetGSPSInfo(CXGSPSInfo* gsps, int flag, int flag2);
    int SaveAsGSPS(CXGSPSInfo* gsps);
    int RemoveGSPSInfo();
    // Centre and width into the frame record when a window exists.
    int UpdatePSToData(CVDataFrameInfo* frame);
    // As above, and the inversion into the instance record.
    int UpdatePSToData(CVDataInstanceInfo* instance, CVDataFrameInfo* frame);
    // 1 when the item's VOI LUT was read into the entry, else 0 (has-VOI cleared).
    int MakeVOITable(CDcmItem* item, _GSPS_VOILUT* entry, int makeCurrent);
    int LoadVOITable(CXGSPSInfo* gsps);
    // The LUT of an item: descriptor values and the entries; 0 when they cannot be read or
    // the data disagrees with the descriptor.
    static int GetLUTData(CDcmItem* item, int& entries, int& firstMapped, int& bits, std::vector<std::uint16_t>& data);

    // Builds the window table from the window, range, tables and LUT function.
    void UpdateWindowingTable();
    void FindSuitableWindowingValue(CXGSPSInfo* gsps, _IMAGE_2D* image, int multiFrame);

private:
    int DragStep(int value) const;
    void FillLinear(int lo, int hi, int low, int width, bool inverted, int kind);
    void FillSigmoid(bool inverted);
    void FillVOI(int lo, int hi, int low, int width, bool inverted);
    void FillPresentation(int lo, int hi, int low, int width);
    // The last VOI entry whose explanation is the window description; its data or null.
    const _GSPS_VOILUT* MatchVOI(CXGSPSInfo* gsps, bool takeWindow);
    void BuildVOITable(CXGSPSInfo* gsps, const _GSPS_VOILUT& entry, const wchar_t* trace);
    void PrepareWindowingTable(CXGSPSInfo* gsps);

    int m_colour = 0;
    int m_rescale = 0;
    int m_invert = 0;
    int m_bitsStored = 12;
    int m_windowCenter = 0;
    int m_windowWidth = -1;
    int m_maxValue = -1;
    int m_minValue = -1;
    int m_modalityFirst = 0;
    int m_modalityEntries = 4096;
    int m_tableSize = 4096;
    int m_presentationShape = 0;
    double m_slope = 1.0;
    double m_intercept = 0.0;
    double m_postIntercept = 0.0;
    std::vector<std::int32_t> m_modalityTable;
    std::vector<std::uint16_t> m_voiTable;
    std::vector<std::uint16_t> m_presentationTable;
    std::vector<unsigned char> m_windowTable;
    int m_hasVOI = 0;
    int m_useVOI = 1;
    CString m_windowDescription;
    CString m_voiExplanation;
    std::recursive_mutex m_windowLock;
    unsigned short m_paddingValue = 0;
    unsigned short m_paddingLimit = 0;
    int m_padding = 0;
    int m_previousMin = -1;
    int m_previousMax = -1;
    int m_rangeChanged = 0;
    CString m_lutFunction;
    float m_lutStrength = 0.5F;
    int m_invertAgain = 0;
};
