/*
 * Turns the program's arguments into one text and reads that text back into a CommandLine.
 * JoinArguments quotes what Split would otherwise break apart, and ParseCommandLine sorts the
 * tokens into switches with values and one folder.
 */
#include "Shell/CommandLine.h"

#include "base/CodePage.h"

#include <cwchar>
#include <vector>

namespace pelidor {

namespace command_line {

std::vector<CString> Split(const CString& text)
{
    std::vector<CString> args;
    CString current;
    bool quoted = false;
    bool any = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (c == L'"') {
            // Quotes are dropped and may open inside a token: /us:"A B" becomes the single token
            // /us:A B.
            quoted = !quoted;
            // Makes "" count as an empty argument and not as nothing.
            any = true;
        } else if ((c == L' ' || c == L'\t') && !quoted) {
            if (any)
                args.push_back(current);
            current.Empty();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        args.push_back(current);
    return args;
}

// 0 when the text holds no leading number, as _wtoi reads it.
int WtoiOf(const CString& text) { return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10)); }

bool IsSwitchName(const CString& name)
{
    return name.CompareNoCase(L"/us") == 0 || name.CompareNoCase(L"/op") == 0 || name.CompareNoCase(L"/sw") == 0;
}

// "/name" without a further "/": a switch, known or not (a folder has more than one part).
bool LooksLikeSwitch(const CString& name) { return name.GetLength() > 1 && name[0] == L'/' && name.Find(L'/', 1) < 0; }

} // namespace command_line

CommandLine ParseCommandLine(const CString& text)
{
    CommandLine line;
    for (const CString& token : command_line::Split(text)) {
        // Only the first colon divides, so /op:a:b has the value a:b.
        const int colon = token.Find(L':');
        CString name = colon >= 0 ? token.Left(colon) : token;
        name.Trim();
        if (colon >= 0 && command_line::IsSwitchName(name)) {
            CString value = token.Mid(colon + 1);
            value.Trim();
            if (name.CompareNoCase(L"/us") == 0)
                line.user = value;
            else if (name.CompareNoCase(L"/op") == 0)
                line.openParameter = value;
            else
                line.screenCount = command_line::WtoiOf(value);
        } else if (line.mediumFolder.IsEmpty() && !command_line::LooksLikeSwitch(name)) {
            // The first token that is no switch wins and later ones are ignored. The whole token
            // is kept, colon included.
            line.mediumFolder = token;
        }
    }
    return line;
}

CString JoinArguments(int argc, char** argv)
{
    CString text;
    for (int i = 1; i < argc; ++i) {
        const CString arg(base::ToWide(argv[i], CP_UTF8).c_str());
        if (!text.IsEmpty())
            text += L" ";
        // An empty argument needs quotes to survive Split. Inner quotes are removed, because Split
        // has no escape for them.
        if (arg.IsEmpty() || arg.FindOneOf(L" \t\"") >= 0) {
            CString quoted = arg;
            quoted.Remove(L'"');
            text += L"\"" + quoted + L"\"";
        } else {
            text += arg;
        }
    }
    return text;
}

} // namespace pelidor
