// The pixels of a window as it is drawn, for checking the main form against
// its design and for the picture of the window. Windows only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testutil {

// 0x00RRGGBB, top row first.
struct TCapture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;

    // A point outside the picture gives 0xFFFFFFFF, which no pixel is.
    uint32_t At(int32_t x, int32_t y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0xFFFFFFFFu;
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

inline constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return r << 16 | g << 8 | b;
}

// Copies the client area, or the whole window with its frame, after having
// it painted. Empty when the window cannot be read.
inline TCapture CaptureWindow(HWND hwnd, bool clientOnly)
{
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r{};
    if (clientOnly)
        GetClientRect(hwnd, &r);
    else
        GetWindowRect(hwnd, &r);
    TCapture c;
    const int32_t width = r.right - r.left;
    const int32_t height = r.bottom - r.top;
    if (width <= 0 || height <= 0)
        return c;
    HDC source = clientOnly ? GetDC(hwnd) : GetWindowDC(hwnd);
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height; // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY)) {
            GdiFlush();
            const auto* p = static_cast<const uint32_t*>(bits);
            c.width = width;
            c.height = height;
            c.pixels.assign(p, p + static_cast<size_t>(width) * static_cast<size_t>(height));
            for (uint32_t& px : c.pixels)
                px &= 0x00FFFFFFu;
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(hwnd, source);
    return c;
}

// Writes the picture as a 24-bit BMP file.
inline bool WriteBmp(const TCapture& c, const std::wstring& path)
{
    const uint32_t row = (static_cast<uint32_t>(c.width) * 3 + 3) & ~3u;
    const uint32_t imageSize = row * static_cast<uint32_t>(c.height);
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42; // "BM"
    fh.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    fh.bfSize = fh.bfOffBits + imageSize;
    BITMAPINFOHEADER ih{};
    ih.biSize = sizeof ih;
    ih.biWidth = c.width;
    ih.biHeight = c.height; // bottom row first
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    ih.biCompression = BI_RGB;
    ih.biSizeImage = imageSize;
    std::string data(imageSize, '\0');
    for (int32_t y = 0; y < c.height; ++y) {
        char* out = data.data() + static_cast<size_t>(c.height - 1 - y) * row;
        for (int32_t x = 0; x < c.width; ++x) {
            const uint32_t px = c.At(x, y);
            *out++ = static_cast<char>(px & 0xFF);
            *out++ = static_cast<char>((px >> 8) & 0xFF);
            *out++ = static_cast<char>((px >> 16) & 0xFF);
        }
    }
    std::ofstream f(std::filesystem::path(path), std::ios::binary);
    f.write(reinterpret_cast<const char*>(&fh), sizeof fh);
    f.write(reinterpret_cast<const char*>(&ih), sizeof ih);
    f.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(f);
}

} // namespace testutil
