// Font choice: the named face where the system has it; else the system's own
// Japanese user-interface faces, newest first; else the free faces of the same
// metrics that a Linux system under Wine offers.
#include "Fonts.h"

#include "Win32Window.h"

namespace {

constexpr const wchar_t* kStandIns[] = {
    L"Meiryo UI", L"Yu Gothic UI", L"MS UI Gothic", L"IPAPGothic", L"IPAGothic",
};

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

bool HasFace(HDC dc, const std::wstring& face) {
    if (face.empty() || face.size() >= LF_FACESIZE) return false;
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, face.size());
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, &NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

}  // namespace

std::wstring AvailableFace(const std::string& name) {
    HDC dc = GetDC(nullptr);
    std::wstring face = Widen(name);
    if (!HasFace(dc, face)) {
        face.clear();
        for (const wchar_t* standIn : kStandIns)
            if (HasFace(dc, standIn)) {
                face = standIn;
                break;
            }
    }
    ReleaseDC(nullptr, dc);
    return face;
}

HFONT CreateUiFont(const std::string& name, int32_t pixelHeight) {
    // A negative height asks for the characters' height rather than the cell's.
    return CreateFontW(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, AvailableFace(name).c_str());
}
