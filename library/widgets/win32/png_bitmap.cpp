#include "library/widgets/win32/png_bitmap.h"

#include <objbase.h>
#include <wincodec.h>

namespace tessaly::win32 {

namespace {

// Releases a COM interface pointer.
template <typename T>
struct ComPtr {
  T* p = nullptr;
  ~ComPtr() {
    if (p) p->Release();
  }
  T** operator&() { return &p; }
  T* operator->() const { return p; }
};

// COM on this thread for as long as the decoding takes; a thread that already has it keeps it.
struct ComScope {
  HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ~ComScope() {
    if (SUCCEEDED(hr)) CoUninitialize();
  }
};

}  // namespace

UniqueBitmap PngBitmap(std::string_view png, int side) {
  if (png.empty() || side <= 0) return {};
  ComScope com;
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))))
    return {};
  ComPtr<IWICStream> stream;
  if (FAILED(factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(png.data())),
                                          static_cast<DWORD>(png.size()))))
    return {};
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  if (FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand,
                                              &decoder)) ||
      FAILED(decoder->GetFrame(0, &frame)))
    return {};
  UINT width = 0, height = 0;
  if (FAILED(frame->GetSize(&width, &height))) return {};
  IWICBitmapSource* source = frame.p;
  ComPtr<IWICBitmapScaler> scaler;
  if (width != static_cast<UINT>(side) || height != static_cast<UINT>(side)) {
    if (FAILED(factory->CreateBitmapScaler(&scaler)) ||
        FAILED(scaler->Initialize(frame.p, static_cast<UINT>(side), static_cast<UINT>(side),
                                  WICBitmapInterpolationModeFant)))
      return {};
    source = scaler.p;
  }
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(&converter)) ||
      FAILED(converter->Initialize(source, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                   nullptr, 0, WICBitmapPaletteTypeCustom)))
    return {};

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = side;
  info.bmiHeader.biHeight = -side;  // top-down, as WIC hands the rows over
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return {};
  const UINT stride = static_cast<UINT>(side) * 4;
  if (FAILED(converter->CopyPixels(nullptr, stride, stride * static_cast<UINT>(side),
                                   static_cast<BYTE*>(bits))))
    return {};
  return bitmap;
}

void PaintInTwoColours(HBITMAP picture, COLORREF ink, COLORREF paper) {
  DIBSECTION dib{};
  if (!picture || GetObjectW(picture, sizeof(dib), &dib) != sizeof(dib) ||
      dib.dsBm.bmBitsPixel != 32 || !dib.dsBm.bmBits)
    return;
  GdiFlush();
  auto* pixels = static_cast<BYTE*>(dib.dsBm.bmBits);
  const int count =
      dib.dsBm.bmWidth * (dib.dsBm.bmHeight < 0 ? -dib.dsBm.bmHeight : dib.dsBm.bmHeight);
  for (int i = 0; i < count; ++i) {
    BYTE* p = pixels + static_cast<size_t>(i) * 4;  // blue, green, red, alpha; premultiplied
    const int alpha = p[3];
    if (alpha == 0) continue;
    // Lightness of the colour itself, out of 255 times its alpha.
    const int light = (p[2] * 299 + p[1] * 587 + p[0] * 114) / 1000;
    // Nearly white: the paper a picture's lines are drawn on.
    const COLORREF colour = light * 255 >= 210 * alpha ? paper : ink;
    p[0] = static_cast<BYTE>(GetBValue(colour) * alpha / 255);
    p[1] = static_cast<BYTE>(GetGValue(colour) * alpha / 255);
    p[2] = static_cast<BYTE>(GetRValue(colour) * alpha / 255);
  }
}

}  // namespace tessaly::win32
