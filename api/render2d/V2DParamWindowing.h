// The windowing of one 2D image: window centre and width, the stored range the window
// table covers, inversion, the image's VOI state and pixel padding. The window table and
// the presentation-state preparation join this class with the 2D renderer.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/VParameter.h"
#include "base/CString.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CORBANT_EXPORT CV2DParamWindowing : public CVParameter {
public:
    CV2DParamWindowing();
    ~CV2DParamWindowing() override;

    // 10422 invert, 10701 width, 10702 centre, 10802 presentation shape; -1 for other ids.
    int GetParam(std::uint64_t id, void* value, void* extra) override;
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

private:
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
