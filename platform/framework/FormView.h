#pragma once
// A view made from a dialog definition: its controls are children of the view,
// placed as in a dialog, with the dialog keys (Tab, Enter and Esc send IDOK and
// IDCANCEL as commands to the view) and data exchange. It scrolls when its window is
// smaller than the definition.

#include "platform/framework/ScrollView.h"

#include <memory>
#include <vector>

class CDataExchange;
class CFont;

class CFormView : public CScrollView
{
public:
    explicit CFormView(UINT templateId);
    ~CFormView() override;

    UINT GetTemplateId() const { return m_templateId; }
    bool UpdateData(bool saveAndValidate = true);
    virtual void DoDataExchange(CDataExchange* dx);
    // Dialog units to pixels with the definition's font.
    void MapDialogRect(CRect* rect) const;
    CFont* GetDialogFont() const { return m_font.get(); }

    // Exchanges the data into the controls (UpdateData(false)).
    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    bool PreTranslateMessage(MSG* msg) override;
    bool PreCreateWindow(CREATESTRUCT& cs) override;

    UINT m_templateId;

private:
    std::unique_ptr<CFont> m_font;
    CSize m_baseUnits{6, 13};
    std::vector<std::unique_ptr<CWnd>> m_controls;
};
