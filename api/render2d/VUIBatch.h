// The batch component of a view: a series of images made from a 3D data set by stepping an MPR
// plane, a rendering angle, an endoscopic path or a volume of interest. The 3D tools subclass it;
// the base keeps the values it is given and makes nothing.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

class CORBANT_EXPORT CVUIBatch : public CVUIComponent {
public:
    CVUIBatch() : CVUIComponent(0) {}
    ~CVUIBatch() override = default;

    virtual int SetBatchMPRInfo(int number, double interval, double angle)
    {
        m_nBatchNumber = number;
        m_interval = interval;
        m_angle = angle;
        return 2;
    }
    virtual int SetBatchRenderInfo(int number, double angle, int flag)
    {
        m_nBatchNumber = number;
        m_angle = angle;
        m_flag = flag;
        return 2;
    }
    virtual int SetBatchEndoInfo(int mode, int number)
    {
        m_mode = mode;
        m_nBatchNumber = number;
        return 2;
    }
    virtual int SetBatchVOIInfo(int number, double interval, int kind)
    {
        m_nBatchNumber = number;
        m_interval = interval;
        m_kind = kind;
        return 2;
    }
    virtual int SetBatchMPRModeInfo(int mode)
    {
        m_projection = mode;
        return 2;
    }
    virtual int GetBatchMPRInfo(int& number, double& interval, double& angle)
    {
        number = m_nBatchNumber;
        interval = m_interval;
        angle = m_angle;
        return 2;
    }
    virtual int GetBatchRenderInfo(int& number, double& angle)
    {
        number = m_nBatchNumber;
        angle = m_angle;
        return 2;
    }
    // flag 1 when the batch has projection modes (10301 and on).
    virtual int GetBatchMPRModeInfo(int& flag, int& mode)
    {
        flag = m_hasModes;
        mode = m_projection;
        return 2;
    }
    virtual int GetBatchEndoInfo(int& mode, int& number)
    {
        mode = m_mode;
        number = m_nBatchNumber;
        return 2;
    }
    virtual int GetBatchVOIInfo(int& number, double& interval, int& kind)
    {
        number = m_nBatchNumber;
        interval = m_interval;
        kind = m_kind;
        return 2;
    }
    virtual int ProcessMake() { return 0; }
    virtual int StopBatch() { return 0; }
    virtual int IncreaseBatchNumber() { return 0; }
    virtual int DecreaseBatchNumber() { return 0; }
    virtual int OffsetBatchParallelInterval(double offset) { (void)offset; return 0; }
    virtual int OffsetBatchRotatingInterval(double offset) { (void)offset; return 0; }
    virtual int ResetBatch() { return 0; }
    virtual int DrawScoutImage(CDC* dc) { (void)dc; return 0; }
    virtual int HideBatchScoutUI() { return 0; }

    // 1 to 6 (MPR parallel, MPR, rendering, endoscopy, volume of interest, endoscopy).
    int GetBatchViewType() const { return m_nBatchViewType; }
    void SetBatchViewType(int type) { m_nBatchViewType = type; }
    int GetValidBatchNumber() const { return m_nValidBatchNumber; }
    void SetHasModes(int flag) { m_hasModes = flag; }

    int m_nBatchNumber = 7;
    double m_dThickness = 0.0;

protected:
    int m_nBatchViewType = 0;
    int m_nValidBatchNumber = 0;

private:
    double m_interval = 0.0;
    double m_angle = 0.0;
    int m_flag = 0;
    int m_mode = 0;
    int m_kind = 0;
    int m_projection = 10301;
    int m_hasModes = 0;
};
