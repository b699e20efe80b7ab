/*
 * Keeps the drawing colours, pen widths, label weight and font name in memory and moves them to
 * and from one section of an ini file. A single table ties each key prefix to its colour and width
 * members, and both Open and Save walk it, so the two directions use the same keys. Reading goes
 * through small helpers that build a key from prefix and suffix. A new object holds the defaults
 * until Open succeeds.
 */
#include "ecg/VyxREPage_Setting.h"

#include "common/VyxGF.h"
#include "common/VyxIni.h"

#include <charconv>
#include <string>

namespace vyxrepagesetting {

constexpr const wchar_t* kSection = L"PAGE_SETTING";

// A colour as its three decimal bytes and, when there is one, its width "%f".
struct PenKeys {
    const wchar_t* prefix;
    DWORD VyxREPage_Setting::*color;
    float VyxREPage_Setting::*width;
};

// An entry added here is both read and written. The null width marks a colour without a pen width,
// which Open and Save have to test before they use the member pointer.
constexpr PenKeys kPens[] = {
    {L"WAVE", &VyxREPage_Setting::m_nWaveColor, &VyxREPage_Setting::m_fWaveWidth},
    {L"WAVEGAIN", &VyxREPage_Setting::m_nGainColor, &VyxREPage_Setting::m_fGainWidth},
    {L"WAVESPLIT", &VyxREPage_Setting::m_nSplitColor, &VyxREPage_Setting::m_fSplitWidth},
    {L"GRIDIN", &VyxREPage_Setting::m_nGridInColor, &VyxREPage_Setting::m_fGridInWidth},
    {L"GRIDOUT", &VyxREPage_Setting::m_nGridOutColor, &VyxREPage_Setting::m_fGridOutWidth},
    {L"WAVELABEL", &VyxREPage_Setting::m_nLabelColor, nullptr},
};

// Joins the parts with an underscore: "WAVE" and "R" give "WAVE_R".
CString Key(const wchar_t* prefix, const wchar_t* suffix)
{
    CString key(prefix);
    key += L"_";
    key += suffix;
    return key;
}

// Any byte value is read modulo 256; alpha is always opaque.
DWORD ReadColor(VyxIni& ini, const wchar_t* prefix)
{
    // A missing component counts as 0, so a colour with no keys at all becomes opaque black. The
    // mask turns 256 into 0 and -1 into 255.
    const DWORD red = static_cast<DWORD>(ini.ReadInt(kSection, Key(prefix, L"R"), 0)) & 0xFF;
    const DWORD green = static_cast<DWORD>(ini.ReadInt(kSection, Key(prefix, L"G"), 0)) & 0xFF;
    const DWORD blue = static_cast<DWORD>(ini.ReadInt(kSection, Key(prefix, L"B"), 0)) & 0xFF;
    return 0xFF000000u + red * 65536 + green * 256 + blue;
}

int WriteColor(VyxIni& ini, const wchar_t* prefix, DWORD color)
{
    // Alpha is not stored, and the chain stops at the first component that fails.
    return ini.WriteInt(kSection, Key(prefix, L"R"), static_cast<int>((color >> 16) & 0xFF)) &&
           ini.WriteInt(kSection, Key(prefix, L"G"), static_cast<int>((color >> 8) & 0xFF)) &&
           ini.WriteInt(kSection, Key(prefix, L"B"), static_cast<int>(color & 0xFF));
}

float ReadWidth(VyxIni& ini, const wchar_t* prefix)
{
    return static_cast<float>(VyxGF::StringToDouble(ini.ReadString(kSection, Key(prefix, L"WIDTH"), L"")));
}

// "%f" with a point whatever the process locale, so that the reader, which reads a point,
// gets the width back.
int WriteWidth(VyxIni& ini, const wchar_t* prefix, float width)
{
    char buffer[64];
    // The longest float in this form has a sign, 39 digits, a point and 6 decimals, 47 characters,
    // so 64 are enough and the result needs no check. 0.1f becomes "0.100000".
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(width), std::chars_format::fixed, 6);
    const std::wstring text(buffer, result.ptr);
    return ini.WriteString(kSection, Key(prefix, L"WIDTH"), text.c_str());
}

} // namespace vyxrepagesetting

VyxREPage_Setting::VyxREPage_Setting()
{
    Default();
}

VyxREPage_Setting::~VyxREPage_Setting() = default;

void VyxREPage_Setting::Default()
{
    // The font name is left as it is, so calling this on a used object does not reset it.
    m_nWaveColor = 0xFF000000;
    m_fWaveWidth = 0.1f;
    m_nGainColor = 0xFF4040FF;
    m_fGainWidth = 0.4f;
    m_nSplitColor = 0xFF4040FF;
    m_fSplitWidth = 0.4f;
    m_nGridInColor = 0xFFFFCDCD;
    m_fGridInWidth = 0.1f;
    m_nGridOutColor = 0xFFFFA0A0;
    m_fGridOutWidth = 0.1f;
    m_nLabelColor = 0xFF038B45;
    m_bLabelBold = 1;
}

int VyxREPage_Setting::Open(LPCTSTR path)
{
    namespace s = vyxrepagesetting;
    VyxIni ini;
    if (!ini.SetIni(path, 1))
        return 0;
    // From here on each member is overwritten, and keys absent from the file do not keep their
    // earlier values.
    for (const s::PenKeys& pen : s::kPens) {
        this->*pen.color = s::ReadColor(ini, pen.prefix);
        if (pen.width)
            this->*pen.width = s::ReadWidth(ini, pen.prefix);
    }
    // Either case of the letter switches bold on; any other text or a missing key switches it off.
    m_bLabelBold = ini.ReadString(s::kSection, L"WAVELABEL_BOLD", L"").CompareNoCase(L"Y") == 0;
    m_strFontName = ini.ReadString(s::kSection, L"FONT_NAME", L"");
    return 1;
}

int VyxREPage_Setting::Save(LPCTSTR path) const
{
    namespace s = vyxrepagesetting;
    VyxIni ini;
    if (!ini.SetIni(path, 1))
        return 0;
    // The first failed write ends the save with 0, and the keys after it are not attempted.
    for (const s::PenKeys& pen : s::kPens) {
        if (!s::WriteColor(ini, pen.prefix, this->*pen.color))
            return 0;
        if (pen.width && !s::WriteWidth(ini, pen.prefix, this->*pen.width))
            return 0;
    }
    if (!ini.WriteString(s::kSection, L"WAVELABEL_BOLD", m_bLabelBold ? L"Y" : L"N"))
        return 0;
    return ini.WriteString(s::kSection, L"FONT_NAME", m_strFontName);
}
