#pragma once
// An IMG of a page: held by its text block at the character position where it stands
// (the block's text holds the image placeholder there). It keeps its attributes, its size
// in the flow, its picture from the document's image cache and where it was last drawn;
// it sizes and draws itself (the picture, or a placeholder box with its ALT text when
// pictures are off or missing) and answers hit tests.

#include "html/HTMLAttribute.h"
#include "platform/system/Constants.h"

#include <memory>
#include <string>
#include <vector>

class CBitmap;
class CDC;
class CFormControl;
class CHTMLDocument;
class CSectionList;
class CStyleRun;

class CInlineImage
{
public:
    enum Alignment
    {
        AlignTop = 0,
        AlignMiddle = 1,
        AlignBottom = 2, // the default
        AlignLeft = 3,   // floats at the left edge
        AlignRight = 4,  // floats at the right edge
    };

    static constexpr int kPlaceholderMinimum = 24;
    static constexpr COLORREF kCaptionColor = 0x02765C3C;

    CInlineImage(int position, const CHTMLAttributeList& attributes);
    // The copy for a printing clone of the page.
    CInlineImage(CHTMLDocument* clone, const CInlineImage& source);

    // Fetches the picture and computes the display and box sizes.
    void Layout(CHTMLDocument* doc, CDC* dc, const CStyleRun* run, int availableWidth);
    // Draws at x between the line's top and bottom (document coordinates).
    void Paint(CDC* dc, int x, int top, int bottom, const CStyleRun& run);
    void DrawImage(CDC* dc, const CBitmap& picture, int x, int y);

    int GetPosition() const { return m_position; }
    int GetBoxWidth() const { return m_boxWidth; }
    int GetBoxHeight() const { return m_boxHeight; }
    int GetDisplayWidth() const { return m_displayWidth; }
    int GetDisplayHeight() const { return m_displayHeight; }
    int GetWidthAttribute() const { return m_widthAttribute; }
    bool IsWidthPercent() const { return m_widthIsPercent; }
    int GetAlignment() const { return m_alignment; }
    bool IsFloating() const { return m_alignment == AlignLeft || m_alignment == AlignRight; }
    int GetHorizontalSpace() const { return m_horizontalSpace; }
    int GetFloatX() const { return m_floatX; }
    void SetFloatX(int x) { m_floatX = x; }
    int GetDrawnX() const { return m_drawnX; }
    int GetDrawnY() const { return m_drawnY; }
    const std::string& GetSource() const { return m_source; }
    const std::string& GetAltText() const { return m_altText; }
    const std::string& GetMapName() const { return m_mapName; }
    bool HasServerMap() const { return m_serverMap; }
    bool HasClientMap() const { return m_clientMap; }
    bool IsTransparent() const { return m_transparent; }
    COLORREF GetTransparentColor() const { return m_transparentColor; }
    bool ShowsPlaceholder() const;

    // Image inputs (INPUT TYPE=image): the image hands clicks to its control.
    void SetImageInput(CFormControl* control);
    CFormControl* GetImageInput() const { return m_imageInput; }
    void SetOwnerList(CSectionList* list) { m_ownerList = list; }

private:
    int m_position;
    int m_boxHeight = 0;
    int m_boxWidth = 0;
    int m_heightAttribute = 0;
    int m_widthAttribute = 0;
    bool m_widthIsPercent = false;
    int m_displayHeight = 0;
    int m_displayWidth = 0;
    bool m_sizeFixed = false;
    std::string m_source;
    std::string m_altText;
    int m_alignment = AlignBottom;
    const CBitmap* m_picture = nullptr; // owned by the document's image cache
    bool m_placeholder = false;         // no picture: the empty placeholder is shown
    bool m_laidOut = false;
    CHTMLDocument* m_document = nullptr;
    bool m_transparent = false;
    bool m_serverMap = false;
    bool m_clientMap = false;
    int m_drawnX = 0;
    int m_floatX = 0;
    int m_drawnY = 0;
    std::string m_mapName;
    int m_horizontalSpace = 5;
    CFormControl* m_imageInput = nullptr;
    CSectionList* m_ownerList = nullptr;
    COLORREF m_transparentColor = 0xFF00FF;
    std::string m_caption;
};

// The images of one block, in the order they were added (ascending position).
class CInlineImageArray
{
public:
    std::vector<std::unique_ptr<CInlineImage>> images;

    int GetSize() const { return static_cast<int>(images.size()); }
    CInlineImage* operator[](int i) const { return images[static_cast<size_t>(i)].get(); }
    bool CopyFrom(CHTMLDocument* clone, const CInlineImageArray& other);
    CInlineImage* FindImage(int position) const;
    // Box height or width and alignment of the image at position; -1 when none.
    int GetImageHeight(int position, int* alignment) const;
    int GetImageWidth(int position, int* alignment) const;
    // Position of the first image at or after position, minus position; 9999 when none.
    int DistanceToNextImage(int position) const;
    // The first image whose drawn box holds the point (document coordinates).
    bool HitTest(const CHTMLDocument* doc, int x, int y, int* dx, int* dy, int* position, bool* serverMap,
                 bool* clientMap, CFormControl** imageInput) const;
};
