/*
 * Fills a host volume with 16-bit samples, given or generated, and shows its transfer functions in
 * a graph view. The constructor makes the volume and the view but does not connect them; Start
 * relates and attaches them, and the destructor undoes both.
 */
#include "tool3d_demo/OTFScene.h"

#include "otf/OTFView.h"

#include "api/framework/VParamIDGen.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace tool3d {

std::vector<short> OTFScene::MakeTube()
{
    // Air around a body of soft tissue holding an air-filled tube with a brighter wall.
    std::mt19937 noise(47);
    std::normal_distribution<double> jitter(0.0, 25.0);
    std::vector<short> samples;
    samples.reserve(static_cast<std::size_t>(kColumns) * kRows * kSlices);
    for (int z = 0; z < kSlices; ++z)
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x) {
                const double body = std::hypot(x - 31.5, y - 31.5);
                // The tube's centre moves half a column per slice, from x = 24 at slice 0 to x =
                // 35.5 at slice 23.
                const double tube = std::hypot(x - 24.0 - z * 0.5, y - 30.0);
                double v = body > 28 ? -1000 : tube < 6 ? -950 : tube < 8 ? 300 : 40;
                v += jitter(noise);
                // The noise can push air from -1000 to -1075, which is held at -1024 before the
                // value is narrowed to short.
                samples.push_back(static_cast<short>(std::clamp(std::lround(v), -1024L, 1500L)));
            }
    return samples;
}

OTFScene::OTFScene(ToolHost& host, CWnd* parent, std::vector<short> samples)
    : m_host(host), m_samples(samples.empty() ? MakeTube() : std::move(samples))
{
    VolumeGeometry geometry;
    geometry.x = kColumns;
    geometry.y = kRows;
    // Integer division ignores a trailing partial slice; fewer than 4096 samples give 0 slices,
    // and the constructor then stops without a view.
    geometry.slices = static_cast<int>(m_samples.size()) / (kColumns * kRows);
    m_data = host.MakeVolume(geometry);
    if (m_data == nullptr || geometry.slices <= 0)
        return;
    const auto [lo, hi] = std::minmax_element(m_samples.begin(), m_samples.end());
    std::vector<long long> offsets;
    // Offsets are in bytes, two per sample: a slice takes 8192, so slice 3 starts at 24576.
    for (int k = 0; k < geometry.slices; ++k)
        offsets.push_back(2LL * kColumns * kRows * k);
    m_data->GetVolumeData()->SetSamples(reinterpret_cast<const unsigned char*>(m_samples.data()), kColumns, kRows,
                                        2, *lo, *hi, offsets);
    m_view = std::make_unique<CVOTFView>(CString(L"VR1"), nullptr, parent);
    m_view->SetRelationID(kRelationId);
}

OTFScene::~OTFScene()
{
    if (m_view == nullptr)
        return;
    // The volume object holds the view as an observer, so it has to drop it before the view is
    // destroyed.
    if (CVVolumeObject* object = GetVolumeObject())
        object->Detach(m_view.get());
    m_host.Unrelate(m_view.get());
}

CVVolumeObject* OTFScene::GetVolumeObject() const
{
    return m_data != nullptr ? m_data->GetVolumeObject() : nullptr;
}

void OTFScene::Start(CVWnd* window, const CRect& position)
{
    CVVolumeObject* object = GetVolumeObject();
    if (m_view == nullptr || object == nullptr)
        return;
    m_host.Relate(m_view.get(), window, m_data, nullptr);
    // Attached before Reset and the write of 10227, so that the graph is already listening when
    // they change the volume object.
    object->Attach(m_view.get());
    CRect place = position;
    m_view->SetPosition(&place, 0);
    object->Reset(0);
    int none = 0;
    object->SetParam(CVParamIDGen::GenID(CString(), 10227), &none, nullptr);
}

} // namespace tool3d
