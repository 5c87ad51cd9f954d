#pragma once
// Bitmaps: device-independent pictures of 1, 4, 8, 24 or 32 bits per pixel, loaded from
// .bmp files, from packed DIBs (a BITMAPINFOHEADER, the colour table, the bits) or from
// the program's bitmap resources by name ("IDB_WHITE", without regard to case) or by
// number; or made empty to draw into (a memory context's target).

#include "platform/draw/GdiObjects.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CDC;

struct BITMAP
{
    int bmType = 0;
    int bmWidth = 0;
    int bmHeight = 0;
    int bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 0;
};

// Identifies a resource by number or by name, as the platform's MAKEINTRESOURCE does.
struct ResourceId
{
    int number = 0;   // used when name is empty
    std::string name; // compared without regard to case; "#251" means number 251

    ResourceId(int id) : number(id) {}
    ResourceId(const char* text);
    ResourceId(std::string_view text);
    ResourceId(const std::string& text) : ResourceId(std::string_view(text)) {}
    bool IsNumber() const { return name.empty(); }
    std::string ToString() const;
};

class CBitmap : public CGdiObject
{
public:
    CBitmap();
    ~CBitmap() override;
    CBitmap(const CBitmap& other);
    CBitmap& operator=(const CBitmap& other);
    CBitmap(CBitmap&& other) noexcept;
    CBitmap& operator=(CBitmap&& other) noexcept;

    // From the program's bitmap resources (see RegisterBitmapResource). Only the
    // header is read here (a damaged one fails the load); the pixels are decoded when
    // the bitmap is first drawn or its pixels read, once for every bitmap of the resource.
    bool LoadBitmap(const ResourceId& id);
    // A .bmp file: the 14-byte file header, then a packed DIB. The path may use '\'
    // and any case (it is looked up without regard to case).
    bool LoadFromFile(const std::string& path);
    // A .bmp file image in memory (with its file header).
    bool LoadFromBmpBytes(const void* data, size_t size);
    // A packed DIB in memory (header, colour table, bits; no file header).
    bool LoadFromPackedDib(const void* data, size_t size);
    // Why the last load failed, for the log.
    const std::string& LoadError() const { return m_error; }

    // An empty picture of the size and depth of what dc draws on (32-bit colour), white.
    bool CreateCompatibleBitmap(CDC* dc, int width, int height);
    // A picture of given depth (1, 4, 8, 24 or 32) with a colour table for depths up to
    // 8 (a 1-bit picture defaults to black, white); filled with colour index 0 or black.
    bool CreateDib(int width, int height, int bitsPerPixel, const std::vector<COLORREF>& colorTable = {});
    bool CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);

    bool GetBitmap(BITMAP* info) const;
    CSize GetSize() const;
    int Width() const { return GetSize().cx; }
    int Height() const { return GetSize().cy; }
    int GetBitsPerPixel() const;
    std::vector<COLORREF> GetColorTable() const;
    COLORREF GetPixel(int x, int y) const;       // CLR_NONE outside
    void SetPixel(int x, int y, COLORREF color); // nearest table entry on indexed pictures
    // The picture as a packed DIB (40-byte header, colour table, bottom-up rows padded
    // to four bytes), as the platform's GetDIBits hands it out.
    std::vector<uint8_t> GetPackedDib() const;
    bool SaveBmp(const std::string& path) const;
    bool SavePng(const std::string& path) const;

    int GetObjectType() const override { return OBJ_BITMAP; }
    bool IsCreated() const override;
    bool DeleteObject() override;

    struct Impl;
    Impl* GetImpl() const { return m_impl.get(); }

private:
    std::unique_ptr<Impl> m_impl;
    std::string m_error;
};

// ---- The program's bitmap resources ----
// Resources are registered at start-up from the program's resource folder (or by tests)
// and looked up by number or by name without regard to case.

// Registers the bytes of a .bmp file (with file header) or of a packed DIB.
void RegisterBitmapResource(const ResourceId& id, std::vector<uint8_t> bytes);
// Registers a .bmp file, read when first loaded. A resource already registered from
// the same file keeps what was read of it.
void RegisterBitmapResourceFile(const ResourceId& id, const std::string& path);
// Registers every .bmp file of a folder: "251.bmp" as number 251, "IDB_WHITE.bmp" as
// name "IDB_WHITE", "251-IDB_BACK.bmp" as both. Returns how many were registered.
int RegisterBitmapFolder(const std::string& folder);
// Reads the header of every registered file that is not read yet, as loading a bitmap
// of it would (start-up does it on a thread of its own, while the toolkit starts).
void ExamineBitmapResources();
bool HasBitmapResource(const ResourceId& id);
void ClearBitmapResources();
// How many times the pixels of a bitmap resource have been decoded since start-up (each
// resource's once, when a bitmap of it is first drawn or its pixels read).
int BitmapResourceDecodes();
// While on, a bitmap resource loaded has its pixels decoded at once on a thread of their
// own, ahead of its first drawing; turned off, pictures not decoded yet wait to be drawn.
// The start turns it on before its first window is made and off once it is drawn; off
// does not wait for the picture the thread has in hand, which it finishes by itself.
void DecodeBitmapResourcesAhead(bool on);
// Tests: called as a resource's pixels are about to be decoded, on the decoding thread
// (null: nothing).
void SetBeforeResourceDecodeForTests(void (*hook)());
