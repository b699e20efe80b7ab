// A stand-in for a 3D function unit's parameter object: it answers the ids the 3D tools read
// with the values a test or the demo set, keeps what the tools write, records every write as a
// line of text, and tells its observers (the views) after each write as a unit would.
#pragma once

#include "api/framework/VCurve.h"
#include "api/framework/VDib.h"
#include "api/framework/VFreehandLine.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VMultiParam.h"
#include "base/CString.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tool3d {

// One write: the packed id taken apart and the value as text.
struct UnitWrite {
    std::uint64_t id = 0;
    std::string fu;
    int fuIndex = 0;
    unsigned int param = 0;
    int index = 0;
    std::string text;
    std::vector<double> numbers;
};

class ScriptedUnit : public CVMultiParam {
public:
    struct BatchCall {
        int number;
        int engine;
        int flag;
    };
    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int PrepareBatchParam(int number, int engine, int flag) override;

    // The unit stands for the MPR units: a numbered unit of the empty name is the "MPR" unit of
    // that number (as a view's own unit answers for it), index 0 of the empty name is the
    // viewer's shared unit.
    static std::uint64_t Normalize(std::uint64_t id);

    // What a test or the demo gives the tools to read.
    void SetMatrix(std::uint64_t id, const CVMatrix4D& m) { m_matrices[Normalize(id)] = m; }
    void SetNumbers(std::uint64_t id, std::vector<double> values) { m_numbers[Normalize(id)] = std::move(values); }
    void SetInts(std::uint64_t id, std::vector<int> values) { m_ints[Normalize(id)] = std::move(values); }
    void SetText(std::uint64_t id, const CString& text) { m_texts[Normalize(id)] = text; }
    void SetCurve(std::uint64_t id, const CVCurve& curve) { m_curves[Normalize(id)] = curve; }
    void SetFreehand(std::uint64_t id, std::vector<CVPoint3D<double>> points) { m_points[Normalize(id)] = std::move(points); }
    void SetPoint(std::uint64_t id, CPoint point) { m_ints[Normalize(id)] = {static_cast<int>(point.x), static_cast<int>(point.y)}; }
    void SetDib(std::uint64_t id, const CVDib& dib) { m_dibs[Normalize(id)] = dib; }
    // The picture last written under the id, null when none.
    const CVDib* Dib(std::uint64_t id) const;
    void Forget(std::uint64_t id);

    const std::vector<UnitWrite>& Writes() const { return m_writes; }
    void ClearWrites() { m_writes.clear(); }
    // The last write of that parameter id (any unit), null when none.
    const UnitWrite* LastWrite(unsigned int param) const;
    // The last write of that packed id, null when none.
    const UnitWrite* LastWriteOf(std::uint64_t id) const;
    int CountWrites(unsigned int param) const;
    // Called after every write is recorded, before observers are told.
    std::function<void(const UnitWrite&)> onWrite;
    std::vector<BatchCall> batchCalls;

private:
    enum class Kind { Matrix, Curve, Freehand, Text, Double, Doubles, Int, Point, Points, Dib, None, Unknown };
    static Kind KindOf(unsigned int param);
    void Store(std::uint64_t id, Kind kind, void* value, void* extra, UnitWrite& write);

    std::map<std::uint64_t, CVMatrix4D> m_matrices;
    std::map<std::uint64_t, std::vector<double>> m_numbers;
    std::map<std::uint64_t, std::vector<int>> m_ints;
    std::map<std::uint64_t, CString> m_texts;
    std::map<std::uint64_t, CVCurve> m_curves;
    std::map<std::uint64_t, std::vector<CVPoint3D<double>>> m_points;
    std::map<std::uint64_t, CVDib> m_dibs;
    std::vector<UnitWrite> m_writes;
};

} // namespace tool3d
