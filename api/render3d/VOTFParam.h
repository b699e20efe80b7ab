// A volume's opacity transfer function of one kind (0-7 volume rendering, 8 endoscopy, 9 and
// 10 colon): opacity lines and colour points over the value axis, and the four tables with one
// entry per value built from them (colour, opacity, unshaded-windowing factor, and the final
// premultiplied colour the renderer reads). Table index i stands for the value MinValue + i.
#pragma once

#include "api/framework/VOTFInfo.h"
#include "api/framework/VParameter.h"
#include "api/host/CorbantExport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CPtrArray;
class CVPresetInfoOfSorvith;
class CVVolumeData;

class CORBANT_EXPORT CVOTFParam : public CVParameter {
public:
    static constexpr int kNoValue = 100000;

    explicit CVOTFParam(int kind);
    ~CVOTFParam() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    // Sizes the tables to the volume's value range and builds the kind's own function: 2, or
    // 0 without a loaded volume or with an empty range.
    int Reset(int flag) override;
    IVParameter* Duplicate() override;
    int SaveParam(void* node) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;
    int CopyParam(CVParameter* source) override;
    // Takes the flags, the OTF range, the selected line and as much of the source's final
    // table as both hold.
    CVParameter& operator=(const CVParameter& source) override;

    void SetOTFUpdateFlag(int flag) { m_updateFlag = flag; }
    int GetOTFUpdateFlag() const { return m_updateFlag; }
    void SetShadeMode(int mode) { m_shadeMode = mode; }
    void CreateOTFFromSorvithPreset(CVPresetInfoOfSorvith* /*preset*/) {}

    int GetKind() { return GetComponentID(); }
    int GetMinValue() const { return m_minValue; }
    int GetMaxValue() const { return m_maxValue; }
    int GetTableLength() const { return m_tableLength; }
    // Four floats per entry; the colour table's are (1.0, blue, green, red).
    const float* GetFinalTable() const { return m_final.get(); }
    const float* GetColorTable() const { return m_color.get(); }
    const float* GetOpacityTable() const { return m_opacity.get(); }
    const float* GetWindowingTable() const { return m_windowing.get(); }
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    int GetColorCount() const { return static_cast<int>(m_colors.size()); }
    const _OTFCOLORINFO& GetColorAt(int index) const { return *m_colors[static_cast<size_t>(index)]; }

    // The binary block (little-endian, packed) of lines, colour points and shade mode.
    std::vector<unsigned char> GetBinaryInfo();
    // Replaces lines and colours from a block: 2, or 0 (nothing changed) for a block whose
    // counts run past its end.
    int SetBinaryInfo(const unsigned char* data, std::size_t length);

    // Builders; they take no lock and run inside the calls above.
    void Init();
    void InitCardiacOTF();
    void InitColonOTF();
    std::unique_ptr<_OTFLINEINFO> CreateDefaultLine(int type) const;
    void MakeColor();
    void MakeAlpha();
    void MakeWindowing();
    void MakeColorTable();
    void MakeSegmentColor(int first, int last);
    void MakeCustomColor(const std::uint32_t* colors);
    int AddSortingColor(const _OTFCOLORINFO& color);
    void AddColorInfo(float red, float green, float blue, float first, int position);
    // 0 lines and colour points, 1 lines only, 2 colour points only.
    void ClearOTFLine(int what);

private:
    struct AlignedFree {
        void operator()(float* table) const;
    };
    using Table = std::unique_ptr<float[], AlignedFree>;

    CVVolumeData* FindVolumeData();
    void MakeTables(int length);
    void RebuildLines();
    void RebuildAll();
    void ClampWindow(_OTFLINEINFO& line) const;
    _OTFLINEINFO* LineAt(const void* selector);
    int SetLineParam(unsigned int id, void* value, void* extra);
    int SetColorParam(unsigned int id, void* value, void* extra);
    int SetStateParam(unsigned int id, void* value, void* extra);
    void AddLine(std::unique_ptr<_OTFLINEINFO> line) { m_lines.push_back(std::move(line)); }
    std::unique_ptr<_OTFLINEINFO> MakeTrapezoid(const double (*points)[2], float shaded, float unshaded, int level,
                                               int width) const;

    int m_updateFlag = 0;
    int m_presetSelector = -1;
    int m_shadeMode = 1;
    int m_selectedLine = 0;
    int m_minValue = kNoValue;
    int m_maxValue = -kNoValue;
    int m_otfMin = kNoValue;
    int m_otfMax = -kNoValue;
    int m_tableLength = 1;
    Table m_final;
    Table m_color;
    Table m_opacity;
    Table m_windowing;
    std::vector<std::unique_ptr<_OTFLINEINFO>> m_lines;
    std::vector<std::unique_ptr<_OTFCOLORINFO>> m_colors;
};
