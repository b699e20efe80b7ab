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
            quoted = !quoted;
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

bool HasSwitch(const CString& arg, LPCWSTR name)
{
    return arg.GetLength() >= 4 && arg.Left(4).CompareNoCase(name) == 0;
}

} // namespace command_line

CommandLine ParseCommandLine(const CString& text)
{
    CommandLine line;
    for (const CString& arg : command_line::Split(text)) {
        if (command_line::HasSwitch(arg, L"/us:")) {
            line.user = arg.Mid(4);
        } else if (command_line::HasSwitch(arg, L"/op:")) {
            line.openParameter = arg.Mid(4);
        } else if (command_line::HasSwitch(arg, L"/sw:")) {
            const CString number = arg.Mid(4);
            wchar_t* end = nullptr;
            const long value = std::wcstol(number.GetString(), &end, 10);
            if (end != nullptr && *end == 0 && !number.IsEmpty())
                line.screenCount = static_cast<int>(value);
        } else if (line.mediumFolder.IsEmpty()) {
            line.mediumFolder = arg;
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
