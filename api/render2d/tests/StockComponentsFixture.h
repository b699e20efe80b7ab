// A view with one stock component in a memory bitmap: the viewer's stand-in services, a
// parameter set that records toggles, and the pixels written out for the numpy checks.
#pragma once

#include "RawFile.h"
#include "ViewFixture.h"

#include "Wendril/EXResMngr.h"
#include "testkit/TestKit.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace stock_components {

namespace fs = std::filesystem;

// Reads answer the stored ints; a write without a value is counted as a toggle.
class ToggleParams : public view_fixture::Params {
public:
    std::vector<std::pair<unsigned int, int>> toggles;
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (value != nullptr)
            return Params::SetParam(id, value, extra);
        toggles.emplace_back(CVParamIDGen::FetchID(id), CVParamIDGen::FetchParamIndex(id));
        return 2;
    }
};

// A memory bitmap of width x height filled with a background.
class Canvas {
public:
    Canvas(int width, int height, COLORREF background = RGB(0, 0, 0)) : m_width(width), m_height(height)
    {
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        memory.CreateCompatibleDC(&screen);
        m_bitmap.CreateCompatibleBitmap(&screen, std::max(1, width), std::max(1, height));
        memory.SelectObject(&m_bitmap);
        memory.FillSolidRect(0, 0, width, height, background);
        ::ReleaseDC(nullptr, screen.Detach());
    }
    // R, G, B bytes row by row.
    std::vector<unsigned char> Pixels() const
    {
        std::vector<unsigned char> out(static_cast<std::size_t>(m_width) * m_height * 3);
        unsigned char* at = out.data();
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x, at += 3) {
                const COLORREF c = memory.GetPixel(x, y);
                at[0] = GetRValue(c);
                at[1] = GetGValue(c);
                at[2] = GetBValue(c);
            }
        return out;
    }
    CDC memory;

private:
    int m_width;
    int m_height;
    CBitmap m_bitmap;
};

// Cases for component_boxes.py in a folder of their own.
class BoxCases {
public:
    explicit BoxCases(const std::string& name) : m_dir(fs::path(PELIDOR_TEST_TMP) / name)
    {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_cases.open(m_dir / "cases.txt");
    }
    void Add(const std::string& file, int width, int height, const Canvas& canvas, const std::string& check)
    {
        render2dtest::WriteRaw(m_dir / file, canvas.Pixels());
        m_cases << file << ' ' << width << ' ' << height << ' ' << check << '\n';
    }
    // The checker's report; empty when every case held.
    std::string Run()
    {
        m_cases.close();
        std::string report;
        const int status = testkit::RunTool("/usr/bin/python3 " +
                                                testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "component_boxes.py") +
                                                " " + testkit::Quote(m_dir),
                                            &report);
        return status == 0 ? std::string() : report.empty() ? std::string("checker failed") : report;
    }

private:
    fs::path m_dir;
    std::ofstream m_cases;
};

// The services with the toggling parameter set and a resource manager of the given zoom.
struct Bed {
    explicit Bed(float zoom = 1.0F)
    {
        resources.SetZoom(zoom);
        services.resources = &resources;
        services.relations.params = &params;
        services.relations.view = &view;
    }
    CEXResMngr resources;
    view_fixture::Services services;
    ToggleParams params;
    view_fixture::PlainView view;
};

} // namespace stock_components
