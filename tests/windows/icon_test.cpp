// kalip.exe carries the project's icon as its first icon resource, the one
// the shell shows for the file and its shortcuts: every size from 16 to 64
// pixels, 32 bits with alpha, drawn the right way up.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// kalip.exe of the same build: two folders above this test.
std::wstring kalip_exe() {
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, n);
  for (int up = 0; up < 3; ++up) path.resize(path.find_last_of(L"\\/"));
  return path + L"\\kalip.exe";
}

#pragma pack(push, 2)
struct GroupEntry {  // an image of a group icon resource
  BYTE width, height, colours, reserved;
  WORD planes, bits;
  DWORD bytes;
  WORD id;
};
struct GroupHeader {
  WORD reserved, type, count;
};
#pragma pack(pop)

class Icon : public testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryExW(kalip_exe().c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << "cannot open kalip.exe, error " << GetLastError();
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }

  // The bytes of a resource, or none.
  std::vector<std::uint8_t> resource(LPCWSTR type, LPCWSTR name) {
    HRSRC r = FindResourceW(module_, name, type);
    if (!r) return {};
    HGLOBAL g = LoadResource(module_, r);
    const auto* p = static_cast<const std::uint8_t*>(LockResource(g));
    return {p, p + SizeofResource(module_, r)};
  }

  HMODULE module_ = nullptr;
};

// RT_GROUP_ICON and RT_ICON, as wide names (the headers give them narrow).
constexpr WORD kGroupIcon = 14, kIcon = 3;

TEST_F(Icon, TheFirstIconGroupHoldsEverySizeIn32Bits) {
  const auto group = resource(MAKEINTRESOURCEW(kGroupIcon), MAKEINTRESOURCEW(1));
  ASSERT_GE(group.size(), sizeof(GroupHeader)) << "no icon group 1 in kalip.exe";
  const auto* header = reinterpret_cast<const GroupHeader*>(group.data());
  ASSERT_EQ(header->type, 1);
  ASSERT_EQ(group.size(), sizeof(GroupHeader) + header->count * sizeof(GroupEntry));
  const auto* entries = reinterpret_cast<const GroupEntry*>(group.data() + sizeof(GroupHeader));
  std::vector<int> sizes;
  for (int i = 0; i < header->count; ++i) {
    sizes.push_back(entries[i].width);
    EXPECT_EQ(entries[i].width, entries[i].height);
    EXPECT_EQ(entries[i].bits, 32) << entries[i].width << " pixels";
    EXPECT_EQ(resource(MAKEINTRESOURCEW(kIcon), MAKEINTRESOURCEW(entries[i].id)).size(), entries[i].bytes);
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64}));
}

// Pixels of the 32-pixel image as Windows makes it from the resource, each
// pixel's colour and alpha, top row first: the grey ram above the white
// punch, the light-blue die below, the die's opening the dark blue of the
// ground, the corner outside the rounded square transparent.
TEST_F(Icon, DrawnTheRightWayUpWithItsColours) {
  HICON icon = static_cast<HICON>(LoadImageW(module_, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0));
  ASSERT_NE(icon, nullptr) << "error " << GetLastError();
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = 32;
  bi.bmiHeader.biHeight = -32;  // top row first
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> px(32 * 32);
  HDC dc = GetDC(nullptr);
  const int rows = GetDIBits(dc, info.hbmColor, 0, 32, px.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
  ASSERT_EQ(rows, 32);
  const auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * 32 + x]; };
  struct Case {
    const char* what;
    int x, y;
    std::uint32_t argb;
  };
  // The SVG's 64 units drawn on 32 pixels: pixel (x, y) is the square
  // around (2x + 1, 2y + 1) of the drawing.
  const Case cases[] = {
      {"the ram", 16, 5, 0xFFAAAAAA},
      {"the punch", 15, 12, 0xFFFFFFFF},
      {"the die", 6, 23, 0xFF55FFFF},
      {"the die's opening", 15, 24, 0xFF0000AA},
      {"the ground", 5, 8, 0xFF0000AA},
      {"outside the corner", 0, 0, 0x00000000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(at(c.x, c.y), c.argb) << c.what << " at (" << c.x << ", " << c.y << ")";
}

}  // namespace
