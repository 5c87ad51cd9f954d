#pragma once
// CAutoSaveDlg, "Save your data": the first-time question whether to use AutoSave. Yes
// ends it with IDOK, No with IDCANCEL; it holds no data.
//
// The question comes up by itself while the user works, often under the pointer: a
// mouse click that reaches it in its first moments was meant for what lay there
// before (Continue, a field), so it is ignored, and so is the release of a press
// the question never saw. Keys likewise: a key pressed in those first moments (Enter
// typed as it appears), the repeats of a key held down from before, and the release
// of a key the question did not see go down answer nothing. Text typed for a field
// (letters, digits, spaces) answers nothing either: the answer is a click, Enter, Esc,
// or Alt with a button's letter. The main frame asks it as a question that comes up
// by itself (CUnpromptedQuestions): in the program the keys of its first second never
// reach it, and go to the field they were typed for once it is answered.

#include "platform/framework/Dialog.h"

#include <array>
#include <bitset>
#include <cstdint>

class CAutoSaveDlg : public CDialog
{
public:
    static constexpr UINT IDD = 155;
    // How long after it appears the question takes no click and no key.
    static constexpr uint32_t kClickGuardMs = 500;
    // A key pressed again sooner than this after its release was never let go (a held
    // key's repeat); no one types a key twice that fast.
    static constexpr uint32_t kRepeatGapMs = 30;

    explicit CAutoSaveDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    bool PreTranslateMessage(MSG* msg) override;

protected:
    bool OnInitDialog() override;

private:
    bool WithinGuard() const;

    uint32_t m_shownAt = 0;
    bool m_pressSeen = false;
    std::bitset<256> m_keysSeen;       // keys whose press the question took
    std::bitset<256> m_releasedUnseen; // keys last let go without the question seeing them down
    std::array<uint32_t, 256> m_releasedAt{};
};
