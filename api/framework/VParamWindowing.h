// A stand-alone window width and level over a range of stored pixel values, with the 8-bit
// table it makes of them. Several may live side by side, each answering only for its own
// windowing id; level and width are in modality units while a rescale is set.
#pragma once

#include "api/framework/VParameter.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "ui/WinDef.h"

#include <memory>
#include <mutex>

class CXGSPSInfo;

class CORBANT_EXPORT CVParamWindowing : public CVParameter {
public:
    static constexpr int kFirstWindow = 10301;
    static constexpr int kSecondWindow = 10302;
    static constexpr int kThirdWindow = 10303;

    explicit CVParamWindowing(unsigned int windowingId = kFirstWindow);
    // The source's windowing id and invert flag too, then the assignment.
    CVParamWindowing(const CVParamWindowing& source);
    ~CVParamWindowing() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Refresh() override { return 2; }
    IVParameter* Duplicate() override;
    int SaveParam(void* node) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;
    int CopyParam(CVParameter* source) override;
    CVParameter& operator=(const CVParameter& source) override;
    CVParamWindowing& operator=(const CVParamWindowing& source);

    // An explicit window over a new range.
    virtual int Reset(int minimum, int maximum, double levelOffset, int level, int width, int bitsStored,
                      CString modality);
    // The starting window of this windowing id for the depth and modality.
    virtual int Reset(int minimum, int maximum, double levelOffset, int bitsStored, CString modality);
    using CVParameter::Reset;
    // The bits stored and the window of a presentation-state record; rebuilds.
    int Reset(CXGSPSInfo* gsps);
    int PrepareWindowingTable(CXGSPSInfo* gsps);

    int GetWindowingID() const { return m_windowingId; }
    int GetWindowingLevel() const { return m_level; }
    int GetWindowingWidth() const { return m_width; }
    int GetTableLength() const { return m_tableLength; }
    unsigned char* GetWindowingTable() { return m_table.get(); }
    // 0 without a table or for a position past the table (or past 4096).
    unsigned char GetWindowingTable(unsigned int position) const;

    // The direct setters leave the table to the next rebuild.
    int SetWindowingWidth(int width);
    int SetWindowingLevel(int level);
    int SetRescale(int flag, double slope, double intercept);
    // Mouse movement to a width or level change; the point receives the change applied.
    void SetWindowingOffSet(POINT* offset);

    void UpdateWindowingTable();

private:
    bool InModalityUnits() const { return m_rescaleFlag != 0 && m_slope != 0.0; }
    int DragStep() const;
    int GetOwnParam(unsigned int param, void* value);
    int SetOwnParam(unsigned int param, void* value);
    // A table of max - min + 5 entries; none when that is not a positive int.
    void MakeTable(int minimum, int maximum);
    void CopyFields(const CVParamWindowing& source);
    void KeepStartingLevelInRange();

    int m_bitsStored = 0;
    int m_windowingId = kFirstWindow;
    int m_level = 0;
    int m_width = 0;
    std::unique_ptr<unsigned char[]> m_table;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_tableLength = 0;
    int m_invert = 0;
    double m_levelOffset = 0.0;
    double m_slope = 1.0;
    double m_intercept = 0.0;
    int m_rescaleFlag = 0;
    std::recursive_mutex m_ownLock;
};
