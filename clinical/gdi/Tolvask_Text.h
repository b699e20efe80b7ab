// The text style of an object: the value text, a format it is put through, colours, and the
// string format holding alignment and layout flags. Display texts stop at 255 characters.
#pragma once

#include "gdi/TolvaskExport.h"

#include "base/Bstr.h"
#include "base/CString.h"
#include "ui/GdiPlus.h"
#include "xml/MsXml.h"

#include <memory>
#include <string>

class VyxXml;

constexpr int TOLVASK_TEXT_MAX = 255;

// Holds its string format through a unique_ptr, which cannot be copied, so copying needs the
// constructor and assignment declared here instead of the compiler's own.
class TOLVASK_EXPORT Tolvask_Text {
public:
    Tolvask_Text();
    Tolvask_Text(const Tolvask_Text& other);
    Tolvask_Text& operator=(const Tolvask_Text& other);
    virtual ~Tolvask_Text();

    void SetText(const _bstr_t& text) { m_strText = text; }
    // Null is taken as the empty text, so the _bstr_t is built from a real string either way.
    void SetText2(const wchar_t* text) { m_strText = _bstr_t(text ? text : L""); }
    void SetTextFormat(const _bstr_t& format) { m_strFormat = format; }
    void SetTextFormat2(const wchar_t* format) { m_strFormat = _bstr_t(format ? format : L""); }
    const _bstr_t& GetValueText() const { return m_strText; }
    const _bstr_t& GetFormatText() const { return m_strFormat; }
    // The value text put through the format: "%s" is the text, "%%" one percent sign.
    CString GetText() const;
    const wchar_t* GetTextW() const;
    const char* GetTextA() const;
    int IsEmpty() const;

    void SetTextColor(const Gdiplus::Color& color) { m_nTextColor = color.GetValue(); }
    // The number is already packed as ARGB, with alpha in the top byte: 0xFF0000FF is opaque blue.
    // A COLORREF has red and blue the other way round and must be converted first.
    void SetTextColor(unsigned long argb) { m_nTextColor = static_cast<Gdiplus::ARGB>(argb); }
    // Alpha comes last here but first in MakeARGB, hence the changed order: (255, 0, 0, 128) is
    // stored as 0x80FF0000.
    void SetTextColor(BYTE red, BYTE green, BYTE blue, BYTE alpha)
    {
        m_nTextColor = Gdiplus::Color::MakeARGB(alpha, red, green, blue);
    }
    Gdiplus::Color GetTextColor() const { return Gdiplus::Color(m_nTextColor); }
    void TextOutline(int outline) { m_bOutline = outline; }
    int IsTextOutline() const { return m_bOutline; }
    void SetTextOutlineColor(const Gdiplus::Color& color) { m_nOutlineColor = color.GetValue(); }
    Gdiplus::Color GetTextOutlineColor() const { return Gdiplus::Color(m_nOutlineColor); }

    Gdiplus::Status SetTextAlignHorizontal(Gdiplus::StringAlignment alignment);
    Gdiplus::Status SetTextAlignVertical(Gdiplus::StringAlignment alignment);
    Gdiplus::Status SetTextAlign(Gdiplus::StringAlignment horizontal, Gdiplus::StringAlignment vertical);
    // Alignment has no member of its own: it is read back from the string format, so m_pFormat
    // must not be null when this is called.
    Gdiplus::StringAlignment GetTextAlignHorizontal() const { return m_pFormat->GetAlignment(); }
    Gdiplus::StringAlignment GetTextAlignVertical() const { return m_pFormat->GetLineAlignment(); }

    void ReverseText(int on);
    void VerticalText(int on);
    void WordWarp(int on);
    void LineLimit(int on);
    void ClipText(int on);
    int IsReverseText() const;
    int IsVerticalText() const;
    int IsWardWarp() const;
    int IsLineLimit() const;
    int IsClipText() const;
    Gdiplus::Status SetTextFormatFlags(int flags);
    // The object keeps ownership. Callers must not delete the pointer or hold it longer than this
    // object.
    Gdiplus::StringFormat* GetStringFormat() const { return m_pFormat.get(); }

    int ReadTolvask_Text(VyxXml& xml, IXMLDOMNodePtr& node);
    int WriteTolvask_Text(VyxXml& xml, IXMLDOMNodePtr& node);

private:
    void SetFlag(int flag, int set);
    int HasFlag(int flag) const;

    std::unique_ptr<Gdiplus::StringFormat> m_pFormat;
    _bstr_t m_strText;
    _bstr_t m_strFormat;
    // Opaque black.
    Gdiplus::ARGB m_nTextColor = 0xFF000000;
    int m_bOutline = 0;
    // Black with alpha 0x40, 64 of 255, so an outline shows at about a quarter strength until a
    // colour is set.
    Gdiplus::ARGB m_nOutlineColor = 0x40000000;
    // Mutable lets const methods rewrite these two strings, so const alone does not make one
    // object fit for use by several threads at once.
    mutable CString m_strDisplayW;
    mutable std::string m_strDisplayA;
};
