// The built-in transfer functions of each kind: the general one by modality, the cardiac one,
// and the endoscopy and colon ones.
#include "api/render3d/VOTFParam.h"

#include "api/framework/VCurve.h"
#include "api/framework/VPolylineSampler.h"
#include "api/render3d/VVolumeData.h"
#include "base/PtrArray.h"

#include <cmath>

namespace votfparamdefaults {

// Colours run from 0 to 1. Position is on the same scale as the x of a line's points, so it can
// lie below zero.
struct ColorStop {
    float red, green, blue;
    int position;
};

} // namespace votfparamdefaults

// Types 3, 4 and 6 come with their own points. Any other type gets the scalar settings and an
// empty point list, which MakeTrapezoid relies on when it asks for type 0.
std::unique_ptr<_OTFLINEINFO> CVOTFParam::CreateDefaultLine(int type) const
{
    auto line = std::make_unique<_OTFLINEINFO>();
    line->LineType = type;
    line->Bright = 0.5;
    line->UnShadedWindowingLevel = 176;
    line->ShadedOpacity = 1.0f;
    line->UnShadedWindowingWidth = 100;
    line->UnShadedOpacity = 0.6f;
    line->Disable = 0;
    if (type == 3) {
        for (const auto& [value, opacity] : {std::pair{176.0, 0.0}, {226.0, 1.0}, {1375.0, 1.0}, {1376.0, 0.0}})
            line->line.AddPoint(value, opacity, 0.0);
    } else if (type == 4) {
        // The three control points describe a peak at 676, and the line receives what
        // GetSparsePoint returns for the curve instead of the three points themselves. The array
        // holds pointers, so they are read before FreePointArray runs.
        CVCurve curve;
        curve.SetDense(8);
        curve.AddPoint(176.0, 0.0, 0.0);
        curve.AddPoint(676.0, 1.0, 0.0);
        curve.AddPoint(1176.0, 0.0, 0.0);
        CPtrArray sparse;
        curve.GetSparsePoint(&sparse);
        for (INT_PTR i = 0; i < sparse.GetSize(); ++i)
            line->line.AddPoint(*static_cast<CVPoint3D<double>*>(sparse.GetAt(i)));
        CVPolylineSampler::FreePointArray(&sparse);
    } else if (type == 6) {
        for (const auto& [value, opacity] : {std::pair{176.0, 0.0}, {276.0, 1.0}, {976.0, 1.0}, {1376.0, 0.0}})
            line->line.AddPoint(value, opacity, 0.0);
        line->LandScape[0] = 276;
        line->LandScape[1] = 1176;
    }
    return line;
}

// Expects exactly four rows of position and opacity, left to right. Starting from type 0 matters:
// type 3 would already hold four default points, and these would be added to them. Callers pass
// the first point's position as level, for example 120 for a trapezoid that starts at 120.
std::unique_ptr<_OTFLINEINFO> CVOTFParam::MakeTrapezoid(const double (*points)[2], float shaded, float unshaded,
                                                       int level, int width) const
{
    auto line = CreateDefaultLine(0);
    line->LineType = 3;
    for (int i = 0; i < 4; ++i)
        line->line.AddPoint(points[i][0], points[i][1], 0.0);
    line->ShadedOpacity = shaded;
    line->UnShadedOpacity = unshaded;
    line->UnShadedWindowingLevel = level;
    line->UnShadedWindowingWidth = width;
    return line;
}

// Clears the lines first, because the branches below only add. Kinds 8 and up take the colon setup
// whatever the preset selector says; the selector counts for kind 0 alone.
void CVOTFParam::Init()
{
    using votfparamdefaults::ColorStop;
    ClearOTFLine(0);
    const int kind = GetKind();
    if (kind >= 8 || (kind == 0 && m_presetSelector == 3)) {
        InitColonOTF();
        return;
    }
    if (kind == 0 && m_presetSelector == 4) {
        InitCardiacOTF();
        return;
    }
    AddLine(CreateDefaultLine(3));
    CVVolumeData* volume = FindVolumeData();
    const bool mr = volume != nullptr && volume->GetModality() == L"MR";
    // Without a volume the non-MR positions apply. The first and last stops lie 100 outside the
    // range, so the real colours sit between two white guards; GetBinaryInfo leaves out the first
    // and last colour for that reason. With a table length of 4096 the last stop is at 4196 for MR
    // and at 3172 otherwise.
    const ColorStop stops[] = {
        {1.0f, 1.0f, 1.0f, m_minValue - 100},
        {254 / 255.0f, 233 / 255.0f, 186 / 255.0f, mr ? 300 : -324},
        {240 / 255.0f, 223 / 255.0f, 166 / 255.0f, mr ? 600 : -24},
        {1.0f, 0.0f, 0.0f, mr ? 750 : 126},
        {1.0f, 1.0f, 1.0f, mr ? 950 : 326},
        {1.0f, 1.0f, 1.0f, mr ? m_tableLength + 100 : m_tableLength - 924},
    };
    for (const ColorStop& stop : stops)
        AddColorInfo(stop.red, stop.green, stop.blue, 1.0f, stop.position);
}

// Adds to whatever lines exist, so the caller clears them beforehand. The shade mode stays as it
// was.
void CVOTFParam::InitCardiacOTF()
{
    using votfparamdefaults::ColorStop;
    if (GetKind() > 7)
        return;
    // The last two points share a position, which makes the opacity drop upright at 2300. The two
    // lines overlap from 120 to 240: at 240 the rising edge of the first has reached 120/360,
    // about 0.33, while the second is still at 0.2.
    const double high[4][2] = {{120, 0}, {480, 1}, {2300, 1}, {2300, 0}};
    const double low[4][2] = {{70, 0}, {130, 0.2}, {240, 0.2}, {240, 0}};
    AddLine(MakeTrapezoid(high, 1.0f, 0.6f, 120, 140));
    AddLine(MakeTrapezoid(low, 0.2f, 0.2f, 70, 120));
    const ColorStop stops[] = {
        {1.0f, 1.0f, 1.0f, m_minValue - 100}, {0.996f, 0.914f, 0.73f, -320}, {0.501f, 0.0f, 0.0f, 90},
        {1.0f, 0.0f, 0.0f, 190},              {1.0f, 0.501f, 0.25f, 230},    {1.0f, 1.0f, 1.0f, 330},
        {1.0f, 1.0f, 1.0f, m_maxValue + 100},
    };
    for (const ColorStop& stop : stops)
        AddColorInfo(stop.red, stop.green, stop.blue, 1.0f, stop.position);
}

// Kinds 8 and 9 share one setup and kind 10 has two lines. The last branch also serves kind 0 with
// preset selector 3, so it must not assume a kind above 10. Each branch sets the shade mode too.
void CVOTFParam::InitColonOTF()
{
    using votfparamdefaults::ColorStop;
    const int kind = GetKind();
    std::vector<ColorStop> stops;
    if (kind == 8 || kind == 9) {
        const double points[4][2] = {{-800, 0}, {-700, 1}, {0, 1}, {100, 0}};
        AddLine(MakeTrapezoid(points, 1.0f, 0.6f, -800, 200));
        stops = {{1.0f, 1.0f, 1.0f, m_minValue - 100},
                 {254 / 255.0f, 233 / 255.0f, 186 / 255.0f, -900},
                 {255 / 255.0f, 159 / 255.0f, 113 / 255.0f, -800},
                 {255 / 255.0f, 128 / 255.0f, 128 / 255.0f, -600},
                 {128 / 255.0f, 0.0f, 0.0f, 100},
                 {1.0f, 1.0f, 1.0f, m_maxValue + 100}};
        m_shadeMode = 1;
    } else if (kind == 10) {
        // The roots give plateaus of about 0.39 and 0.55, used both as point opacity and as
        // unshaded opacity.
        const double air = std::sqrt(0.15);
        const double wall = std::sqrt(0.3);
        const double first[4][2] = {{-1000, 0}, {-1, air}, {0, air}, {0, 0}};
        const double second[4][2] = {{0, 0}, {0, wall}, {static_cast<double>(m_maxValue), wall},
                                     {static_cast<double>(m_maxValue), 0}};
        AddLine(MakeTrapezoid(first, 1.0f, static_cast<float>(air), -1000, 200));
        AddLine(MakeTrapezoid(second, 1.0f, static_cast<float>(wall), 0, 200));
        // Stops one unit apart, such as -501 and -500, leave a single unit for the change, so the
        // bands meet at sharp borders instead of blending.
        stops = {{1.0f, 1.0f, 1.0f, m_minValue - 100}, {0.0f, 0.0f, 0.55f, -1000}, {0.0f, 0.0f, 0.75f, -501},
                 {0.0f, 0.5f, 0.75f, -500},            {0.0f, 0.63f, 0.93f, -201}, {0.0f, 0.63f, 0.0f, -200},
                 {0.0f, 0.67f, 0.0f, -81},             {0.64f, 0.67f, 0.0f, -80},  {0.67f, 0.7f, 0.0f, -1},
                 {0.67f, 0.0f, 0.0f, 0},               {1.0f, 0.0f, 0.0f, 1},      {1.0f, 0.0f, 0.0f, 200},
                 {1.0f, 1.0f, 1.0f, 201},              {1.0f, 1.0f, 1.0f, m_maxValue + 100}};
        m_shadeMode = 0;
    } else {
        const double points[4][2] = {{-850, 0}, {-650, std::sqrt(0.1)}, {-350, std::sqrt(0.1)}, {-250, 0}};
        AddLine(MakeTrapezoid(points, 1.0f, 0.5f, -850, 200));
        stops = {{1.0f, 1.0f, 1.0f, m_minValue - 100},
                 {1.0f, 1.0f, 221 / 255.0f, -730},
                 {1.0f, 128 / 255.0f, 64 / 255.0f, -300},
                 {240 / 255.0f, 223 / 255.0f, 166 / 255.0f, 0},
                 {1.0f, 1.0f, 1.0f, m_maxValue + 100}};
        m_shadeMode = 0;
    }
    for (const ColorStop& stop : stops)
        AddColorInfo(stop.red, stop.green, stop.blue, 1.0f, stop.position);
}
