/*
 * Shows the interview's site map as a tree and opens the page behind a topic. Building inserts an
 * item for each source line that has a known level and a parent, and keeps the item's '|' text by
 * its handle; marking, refreshing and opening work from that text. Building and marking go through
 * one layer that calls the tree or, until the window is first shown, records the calls for a later
 * replay. The replay gives the items new handles, so the texts and step items are rekeyed then.
 * State topics hang below step 4, so the federal lines must be read first.
 */
#include "interview/SiteMapWnd.h"

#include "core/Helpers.h"
#include "core/HostShell.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "interview/InterviewHost.h"
#include "interview/SiteMapItems.h"
#include "interview/TaxView.h"
#include "interview/engine/InterviewEngine.h"
#include "interview/preprocessor/PageContext.h"
#include "platform/draw/DC.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/SplitterWnd.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Text.h"
#include "platform/window/Cursor.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"

#include <algorithm>
#include <unordered_set>

namespace {

// An image list numbers its pictures in the order they are added, so this order has to agree with
// the picture constants given to the items.
constexpr int kImageResources[] = {828, 829, 830, 833, 832};
// The hot bit: the tree draws the item under the mouse underlined.
constexpr UINT kHotBit = TVIS_FOCUSED;
// A site map larger than this is no site map.
constexpr size_t kMaxSourceSize = 4u << 20;

// The "ST" of a state module's site-map entry name: what its form manager calls it.
std::string ModuleNameOf(CTaxModule* module)
{
    char name[64] = {};
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    if (!forms)
        return {};
    forms->GetModuleName(name);
    // The name is written into a fixed buffer; the last byte is forced to NUL so that making the
    // string stops inside it.
    name[sizeof name - 1] = '\0';
    return name;
}

// The lines of a text file, each without its line end.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // "a\r\n\nb" gives "a", "" and "b". A text that ends with a line end adds no empty line after
    // it, because start has then reached the size.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Ties a page context to one module, so that the lines preprocessed with it work on that module's
// forms. Without a module the form manager is null.
void PrimeContext(CPageContext& context, CTaxModule* module)
{
    context.Reset();
    context.SetModuleManager(&theModuleManager);
    context.SetFormManager(module ? module->GetFormManager() : nullptr);
}

// The view of the main frame's upper pane, found from a window of the lower pane.
CWnd* UpperPaneOf(const CWnd* wnd)
{
    // Climbs from the parent to the nearest splitter around the window. Null when there is none,
    // which the users of the pane must expect.
    for (CWnd* w = wnd ? wnd->GetParent() : nullptr; w; w = w->GetParent())
        if (auto* splitter = dynamic_cast<CSplitterWnd*>(w))
            return splitter->GetPane(0, 0);
    return nullptr;
}

} // namespace

// Follows module, form, first copy and field, and gives 0 when a link is absent; callers take that
// as an unticked topic or as the first target. Only the first two parts between dots are read, so
// F.G, F.G.1 and F.G.1.1 all name the same field of copy 1.
int GetFieldRefValue(const std::string& reference, const std::string& moduleName)
{
    const std::string upper = MakeUpper(reference);
    const std::string formName = GetToken(upper, 1, '.');
    const std::string fieldName = GetToken(upper, 2, '.');
    CTaxModule* module = moduleName == "FED" ? theModuleManager.GetModule(1) : theModuleManager.FindModule(moduleName);
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    if (!forms || formName.empty() || fieldName.empty())
        return 0;
    const WORD form = forms->FindForm(formName.c_str());
    CFormCopy* copy = form ? forms->GetCopy(form, 1) : nullptr;
    const WORD fieldId = copy ? forms->FindField(form, fieldName.c_str(), 0) : 0;
    CFormField* field = fieldId ? copy->GetField(fieldId) : nullptr;
    if (!field)
        return 0;
    return field->GetType() == 2 ? field->GetInteger() : field->GetCheck();
}

// ---- The tree ----

CSiteMapWnd* CSiteMapTree::Owner() const
{
    // Null when the parent is some other kind of window; the callers test for that.
    return dynamic_cast<CSiteMapWnd*>(GetParent());
}

// Opens the folder first and the topic second. The window handle is copied beforehand because
// opening a topic runs commands that can destroy this window, and after that no member may be used
// to find out.
void CSiteMapTree::OpenSelectedItem()
{
    CSiteMapWnd* owner = Owner();
    HTREEITEM item = GetSelectedItem();
    if (!owner || !item)
        return;
    const HWND self = GetSafeHwnd();
    Expand(item, TVE_EXPAND);
    owner->OpenSelected(nullptr);
    // Opening a topic may have rebuilt or closed the pane.
    if (!IsWindow(self) || owner->GetItemText(item).empty())
        return;
    if (!(GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED))
        owner->SetParentImage(item, TVE_EXPAND);
}

// A topic opens when the button is released, and only over the text of the item already selected;
// a release on blank space or on the expand button opens nothing. The base class gets the message
// only if the window outlived the opening.
void CSiteMapTree::OnLButtonUp(UINT flags, CPoint point)
{
    HTREEITEM selected = GetSelectedItem();
    CRect text;
    const HWND self = GetSafeHwnd();
    if (selected && GetItemRect(selected, &text, true) && text.PtInRect(point))
        OpenSelectedItem();
    if (IsWindow(self))
        CTreeCtrl::OnLButtonUp(flags, point);
}

UINT CSiteMapTree::OnGetDlgCode()
{
    // Enter opens the selected page; Tab moves on as in a dialog.
    UINT code = CTreeCtrl::OnGetDlgCode();
    // DLGC_WANTMESSAGE keeps the dialog code from taking Enter for a default button, so that the
    // key reaches OnKeyDown. It is asked for only while Enter is down, which leaves Tab to the
    // dialog.
    if (GetKeyState(VK_RETURN) < 0)
        code |= DLGC_WANTMESSAGE;
    return code;
}

void CSiteMapTree::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_RETURN) {
        OpenSelectedItem();
        // Returns without calling the base class, since this window may be gone after the topic
        // has opened.
        return;
    }
    CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Sets the hot bit on the item under the mouse when the pointer is on its text, and takes it off
// the item that had it before. m_overItem keeps the answer for OnSetCursor.
void CSiteMapTree::OnMouseMove(UINT flags, CPoint point)
{
    UINT hit = 0;
    HTREEITEM item = HitTest(point, &hit);
    CRect text;
    m_overItem = item && GetItemRect(item, &text, true) && text.PtInRect(point) &&
                 (hit & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON));
    if (item)
        SetItemState(item, m_overItem ? kHotBit : 0, kHotBit);
    if (m_hotItem && m_hotItem != item)
        SetItemState(m_hotItem, 0, kHotBit);
    m_hotItem = item;
    // A pointer that leaves the window sends no further move, so the timer looks where it is 55 ms
    // after the last one. Setting the same timer again restarts its wait.
    SetTimer(kHotTimer, 55);
    CTreeCtrl::OnMouseMove(flags, point);
}

bool CSiteMapTree::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // Relies on the result of the latest mouse move. Returning true ends the cursor handling, so
    // the base class does not put its own cursor back.
    if (m_overItem && hitTest == HTCLIENT) {
        SetCursor(LoadCursor(310));
        return true;
    }
    return CTreeCtrl::OnSetCursor(wnd, hitTest, message);
}

// Clears the hot bit on at most limit items, starting from the top of the window. The limit is
// needed because the next "visible" item of a tree is the next one not hidden in a closed folder,
// even far below the window's edge. Callers that add 1 to the visible count also reach a last row
// that shows only in part.
void CSiteMapTree::ClearHotItems(UINT limit)
{
    HTREEITEM item = GetFirstVisibleItem();
    for (UINT n = 0; item && n < limit; ++n, item = GetNextVisibleItem(item))
        SetItemState(item, 0, kHotBit);
    m_overItem = false;
}

void CSiteMapTree::OnTimer(UINT_PTR id)
{
    if (id != kHotTimer) {
        CTreeCtrl::OnTimer(id);
        return;
    }
    // The timer works once for each rest of the mouse; the next move sets it again.
    KillTimer(kHotTimer);
    const DWORD pos = GetMessagePos();
    // The two halves are signed 16-bit numbers, negative on a screen left of or above the main
    // one. The casts keep the sign: 0xFFF6 becomes -10 and not 65526.
    const CPoint cursor(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
    if (!GetWindowRect().PtInRect(cursor))
        ClearHotItems(GetVisibleCount() + 1);
}

void CSiteMapTree::OnKillFocus(CWnd* newWnd)
{
    CTreeCtrl::OnKillFocus(newWnd);
    ClearHotItems(GetVisibleCount() + 1);
}

// Changes the folder's picture just before the item opens or closes, with the action taken from
// the notice. Other notices go on to the base class.
bool CSiteMapTree::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == TVN_ITEMEXPANDING) {
            const auto* tree = reinterpret_cast<const NMTREEVIEW*>(lParam);
            if (CSiteMapWnd* owner = Owner())
                owner->SetParentImage(tree->itemNew.hItem, tree->action);
            if (result)
                *result = 0; // the expansion is allowed
            return true;
        }
    }
    return CTreeCtrl::OnChildNotify(message, wParam, lParam, result);
}

// ---- The items, in the tree or kept aside ----

// The tree calls the map makes. While the map waits for its first showing, its items are
// nodes of this class's own and every change made to them is also written down; making
// the tree makes those same calls on it in the same order (the tree hidden, as it was
// then), so that its selection, bold item, pictures, open folders and scroll position come
// out as they would have. A change that would change nothing in the tree (a picture or
// state it has already) is not written down.
class CSiteMapWnd::Items
{
public:
    explicit Items(CTreeCtrl& tree) : m_tree(tree) {}

    bool Deferred() const { return m_deferred; }
    void SetDeferred(bool deferred) { m_deferred = deferred; }

    // While deferred, the handle returned is the address of a node and means nothing to the tree
    // control. A null parent and TVI_ROOT both mean the top level; a parent that is no longer live
    // gives null and adds nothing.
    HTREEITEM Insert(const std::string& label, int image, HTREEITEM parent)
    {
        if (!m_deferred)
            return m_tree.InsertItem(label, image, image, parent, TVI_LAST);
        Node* up = parent && parent != TVI_ROOT ? Of(parent) : nullptr;
        if (parent && parent != TVI_ROOT && !up)
            return nullptr;
        auto node = std::make_unique<Node>();
        node->label = label;
        node->image = image;
        node->insertedImage = image;
        node->parent = up;
        // The pointer is taken before the move below, which leaves node empty.
        Node* made = node.get();
        m_nodes.push_back(std::move(node));
        m_live.insert(made);
        (up ? up->children : m_roots).push_back(made);
        Write(Op::Insert, made);
        return Handle(made);
    }

    void Delete(HTREEITEM item)
    {
        if (!m_deferred) {
            m_tree.DeleteItem(item);
            return;
        }
        Node* node = Of(item);
        if (!node)
            return;
        // The call is written down first; then the selection is moved while the node still has its
        // place among its siblings, because its neighbours are found from there.
        Write(Op::Delete, node);
        std::vector<Node*>& siblings = node->parent ? node->parent->children : m_roots;
        const auto at = std::find(siblings.begin(), siblings.end(), node);
        if (m_selected == node) {
            // As the tree does with a single selection: the next item of the same parent,
            // else the one before, else the parent (none at the top).
            if (siblings.size() <= 1)
                m_selected = node->parent;
            else
                m_selected = at + 1 != siblings.end() ? *(at + 1) : *(at - 1);
        } else if (m_selected && Below(m_selected, node)) {
            // The selection was inside the branch being deleted and must not go on pointing at a
            // forgotten node.
            m_selected = nullptr;
        }
        // Ends the handles of the node and all below it. The nodes themselves stay in m_nodes,
        // since calls written down earlier still point to them.
        Forget(node);
        siblings.erase(at);
    }

    void DeleteAll()
    {
        if (!m_deferred) {
            m_tree.DeleteAllItems();
            return;
        }
        // The earlier calls are kept and replayed too, so their nodes must stay in m_nodes; only
        // the live set, the roots and the selection start afresh.
        Write(Op::DeleteAll, nullptr);
        m_live.clear();
        m_roots.clear();
        m_selected = nullptr;
    }

    void Expand(HTREEITEM item, UINT code)
    {
        if (!m_deferred) {
            m_tree.Expand(item, code);
            return;
        }
        // Whether an item is expanded is not kept here, so each call for a live item is written
        // down, even one that repeats the last.
        if (Node* node = Of(item))
            Write(Op::Expand, node, code);
    }

    void Select(HTREEITEM item)
    {
        if (!m_deferred) {
            m_tree.SelectItem(item);
            return;
        }
        if (Node* node = Of(item)) {
            m_selected = node;
            Write(Op::Select, node);
        }
    }

    void SetFirstVisible(HTREEITEM item)
    {
        if (!m_deferred) {
            m_tree.SelectSetFirstVisible(item);
            return;
        }
        if (Node* node = Of(item))
            Write(Op::FirstVisible, node);
    }

    void SetState(HTREEITEM item, UINT state, UINT mask)
    {
        if (!m_deferred) {
            m_tree.SetItemState(item, state, mask);
            return;
        }
        Node* node = Of(item);
        // Only the bits in mask change. Clearing bold (state 0, mask 0x10) on a node with state
        // 0x10 gives 0 and is written down; doing it again leaves 0 and is not. RefreshItems
        // clears bold on nearly every item, so this keeps the list of calls short.
        const UINT now = node ? (node->state & ~mask) | (state & mask) : 0;
        if (node && now != node->state) {
            node->state = now;
            Write(Op::State, node, state, mask);
        }
    }

    void SetImage(HTREEITEM item, int image)
    {
        if (!m_deferred) {
            m_tree.SetItemImage(item, image, image);
            return;
        }
        Node* node = Of(item);
        // The comparison uses the present picture and not the one of the insertion, so a picture
        // changed and then changed back gives two calls.
        if (node && node->image != image) {
            node->image = image;
            Write(Op::Image, node, static_cast<UINT>(image));
        }
    }

    HTREEITEM Root() const
    {
        if (!m_deferred)
            return m_tree.GetRootItem();
        return m_roots.empty() ? nullptr : Handle(m_roots.front());
    }

    HTREEITEM Child(HTREEITEM item) const
    {
        if (!m_deferred)
            return m_tree.GetChildItem(item);
        const Node* node = Of(item);
        return node && !node->children.empty() ? Handle(node->children.front()) : nullptr;
    }

    HTREEITEM NextSibling(HTREEITEM item) const
    {
        if (!m_deferred)
            return m_tree.GetNextSiblingItem(item);
        const Node* node = Of(item);
        if (!node)
            return nullptr;
        const std::vector<Node*>& siblings = node->parent ? node->parent->children : m_roots;
        // A node does not know its own place, so it is searched for among its siblings, in the
        // order in which they were inserted.
        const auto at = std::find(siblings.begin(), siblings.end(), node);
        return at != siblings.end() && at + 1 != siblings.end() ? Handle(*(at + 1)) : nullptr;
    }

    HTREEITEM Parent(HTREEITEM item) const
    {
        if (!m_deferred)
            return m_tree.GetParentItem(item);
        const Node* node = Of(item);
        // A top-level node has no parent and gives null, which ends the climb in
        // GetNextItemInOrder.
        return node ? Handle(node->parent) : nullptr;
    }

    HTREEITEM Selected() const { return m_deferred ? Handle(m_selected) : m_tree.GetSelectedItem(); }

    bool HasChildren(HTREEITEM item) const
    {
        if (!m_deferred)
            return m_tree.ItemHasChildren(item);
        const Node* node = Of(item);
        return node && !node->children.empty();
    }

    // Makes the calls written down on the tree and stops keeping items aside. Returns the
    // tree's item of each item kept aside that is still there.
    std::unordered_map<HTREEITEM, HTREEITEM> Replay()
    {
        // Joins each node to the tree item made for it. An entry outlives the deletion of its
        // item, but no later call names that node: Of had already refused it when the calls were
        // written down.
        std::unordered_map<const Node*, HTREEITEM> made;
        const auto itemOf = [&made](const Node* node) -> HTREEITEM {
            const auto found = made.find(node);
            return found == made.end() ? nullptr : found->second;
        };
        for (const Call& call : m_calls) {
            // Null for DeleteAll, which has no node, for an insert whose item is yet to be made,
            // and for a node whose insert failed; the later calls on such a node are skipped.
            HTREEITEM item = itemOf(call.node);
            switch (call.op) {
            case Op::Insert: {
                // When the parent could not be made, its children are not made either, rather than
                // landing at the top level.
                HTREEITEM parent = call.node->parent ? itemOf(call.node->parent) : TVI_ROOT;
                if (parent)
                    made[call.node] =
                        m_tree.InsertItem(call.node->label, call.node->insertedImage, call.node->insertedImage,
                                          parent, TVI_LAST);
                break;
            }
            case Op::Delete:
                if (item)
                    m_tree.DeleteItem(item);
                break;
            case Op::DeleteAll:
                m_tree.DeleteAllItems();
                break;
            case Op::Expand:
                if (item)
                    m_tree.Expand(item, call.a);
                break;
            case Op::Select:
                if (item)
                    m_tree.SelectItem(item);
                break;
            case Op::FirstVisible:
                if (item)
                    m_tree.SelectSetFirstVisible(item);
                break;
            case Op::State:
                if (item)
                    m_tree.SetItemState(item, call.a, call.b);
                break;
            case Op::Image:
                if (item)
                    m_tree.SetItemImage(item, static_cast<int>(call.a), static_cast<int>(call.a));
                break;
            }
        }
        // Only nodes still live are handed back, so the caller loses the entries of deleted items
        // by looking its old handles up here.
        std::unordered_map<HTREEITEM, HTREEITEM> handles;
        for (const Node* node : m_live)
            if (HTREEITEM item = itemOf(node))
                handles[Handle(node)] = item;
        m_calls.clear();
        m_live.clear();
        m_roots.clear();
        m_selected = nullptr;
        // The nodes go last, after the lists that point to them. The keys returned are their old
        // addresses and may only be compared from now on, never followed.
        m_nodes.clear();
        // From here on the same methods call the tree directly, with its own handles.
        m_deferred = false;
        return handles;
    }

private:
    // An item kept aside. Its address serves as its handle, so it must not move: m_nodes holds it
    // by pointer and may grow freely. The children stand in the order of insertion, as each new
    // one is added at the end.
    struct Node
    {
        std::string label;
        int image = 0;
        // The picture the item was made with (the calls written down start from it).
        int insertedImage = 0;
        // Holds only the bits set through SetState, such as bold; selection and expansion are not
        // kept in it.
        UINT state = 0;
        Node* parent = nullptr;
        std::vector<Node*> children;
    };
    enum class Op
    {
        Insert,
        Delete,
        DeleteAll,
        Expand,
        Select,
        FirstVisible,
        State,
        Image,
    };
    // One call to make on the tree later. What a and b hold depends on op: the code for Expand,
    // state and mask for State, the picture in a for Image; the others leave both at 0.
    struct Call
    {
        Op op;
        Node* node;
        UINT a;
        UINT b;
    };

    static HTREEITEM Handle(const Node* node) { return reinterpret_cast<HTREEITEM>(const_cast<Node*>(node)); }

    // Looks the address up among the live nodes before anything is read through it, so that a
    // handle of a deleted node gives null instead of a read from a dead item.
    Node* Of(HTREEITEM item) const
    {
        auto* node = reinterpret_cast<Node*>(item);
        return node && m_live.count(node) ? node : nullptr;
    }

    // Starts at the parent, so a node does not count as below itself; Delete handles that case
    // separately.
    static bool Below(const Node* node, const Node* above)
    {
        for (const Node* up = node->parent; up; up = up->parent)
            if (up == above)
                return true;
        return false;
    }

    void Forget(Node* node)
    {
        for (Node* child : node->children)
            Forget(child);
        m_live.erase(node);
    }

    void Write(Op op, Node* node, UINT a = 0, UINT b = 0) { m_calls.push_back(Call{op, node, a, b}); }

    CTreeCtrl& m_tree;
    bool m_deferred = false;
    // Every node made while deferred, also those deleted since (the calls name them).
    std::vector<std::unique_ptr<Node>> m_nodes;
    // The nodes whose handles still count: added by Insert, taken out by Delete with their whole
    // branch, emptied by DeleteAll.
    std::unordered_set<const Node*> m_live;
    std::vector<Node*> m_roots;
    // The selection the tree would have, followed here so that Selected can answer before there is
    // a tree.
    Node* m_selected = nullptr;
    std::vector<Call> m_calls;
};

// ---- The window ----

CSiteMapWnd::CSiteMapWnd() : m_items(std::make_unique<Items>(m_tree)) {}
// Defined here because deleting the Items object needs its complete type, which only this source
// has.
CSiteMapWnd::~CSiteMapWnd() = default;

BOOL CSiteMapWnd::Create(const CRect& rect, CWnd* parent, UINT id, DWORD style)
{
    // WS_CLIPCHILDREN keeps the background fill of this window from painting over the tree.
    return CWnd::Create(nullptr, "", style | WS_CHILD | WS_CLIPCHILDREN, rect, parent, id);
}

int CSiteMapWnd::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // Made hidden (a pane that many sessions never open), the map keeps its items aside
    // until it is first shown.
    if (!(cs->style & WS_VISIBLE)) {
        // Both flags are needed: this one tells MakeTree that the tree is still to be made, the
        // one in Items turns its calls into written ones.
        m_deferred = true;
        m_items->SetDeferred(true);
        return 0;
    }
    return CreateTree() ? 0 : -1;
}

// Makes the picture list, then the tree, then gives the tree its pictures, font and colours. False
// when the list or the tree cannot be made; without the font the tree goes on with its default
// one.
bool CSiteMapWnd::CreateTree()
{
    if (!m_images.Create(16, 16, ILC_COLOR8 | ILC_MASK, 5, 2))
        return false;
    if (!m_tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                           TVS_DISABLEDRAGDROP | TVS_FULLROWSELECT,
                       GetClientRect(), this, kTreeId))
        return false;
    // Dressed before it holds items: a font given later would leave the items' bold and
    // sizes made with the old one.
    for (int resource : kImageResources) {
        CBitmap bitmap;
        // White is the mask colour, so the white parts of a picture are drawn transparent.
        if (bitmap.LoadBitmap(resource))
            m_images.Add(&bitmap, RGB(255, 255, 255));
    }
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    if (m_font.CreateFont(-16, 0, 0, 0, FW_THIN, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"))
        m_tree.SetFont(&m_font, false);
    m_tree.SetTextColor(kTextColor);
    m_tree.SetBkColor(kBackColor);
    return true;
}

// Turns the items kept aside into a real tree, once; later calls return at the first test. When
// the tree cannot be made, the flag and the kept items stay as they are.
void CSiteMapWnd::MakeTree()
{
    if (!m_deferred || !GetSafeHwnd() || !CreateTree())
        return;
    m_deferred = false;
    // From this call on the old handles are dead. The texts and the step items are still keyed by
    // them and must be translated before anything else looks an item up.
    const std::unordered_map<HTREEITEM, HTREEITEM> handles = m_items->Replay();
    const auto treeItem = [&handles](HTREEITEM kept) {
        const auto found = handles.find(kept);
        return found == handles.end() ? nullptr : found->second;
    };
    std::unordered_map<HTREEITEM, std::string> texts;
    // The text of an item that did not make it into the tree is dropped.
    for (auto& [kept, text] : m_itemTexts)
        if (HTREEITEM item = treeItem(kept))
            texts[item] = std::move(text);
    m_itemTexts = std::move(texts);
    // A step without an item stays null, since null is not among the handles returned.
    for (HTREEITEM& step : m_stepItems)
        step = treeItem(step);
}

void CSiteMapWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // The window can be sized while the items are still kept aside. Nothing is lost then, as
    // CreateTree takes the client area of its own moment.
    if (m_tree.GetSafeHwnd())
        m_tree.MoveWindow(0, 0, cx, cy);
}

bool CSiteMapWnd::OnEraseBkgnd(CDC* dc)
{
    dc->FillSolidRect(GetClientRect(), kBackColor);
    // True says that the background is done, so it is not erased a second time.
    return true;
}

void CSiteMapWnd::OnShowWindow(bool show, UINT status)
{
    CWnd::OnShowWindow(show, status);
    // Called before the window shows: the tree is made while still out of sight.
    if (show)
        MakeTree();
    // A hidden window gets no more mouse moves, so an item left hot would still be marked at the
    // next showing.
    if (!show && m_tree.GetSafeHwnd())
        m_tree.ClearHotItems(m_tree.GetVisibleCount());
}

// Gives an empty text for an unknown or null item; callers use that as the test for an item that
// is gone. The lookup adds no entry.
std::string CSiteMapWnd::GetItemText(HTREEITEM item) const
{
    const auto found = m_itemTexts.find(item);
    return found == m_itemTexts.end() ? std::string() : found->second;
}

// Makes the tree first, so that the caller gets a handle the tree control knows. StepItem gives
// the present handle, which may still be one kept aside, and is for use inside this class.
HTREEITEM CSiteMapWnd::GetStepItem(int step)
{
    MakeTree();
    return StepItem(step);
}

HTREEITEM CSiteMapWnd::StepItem(int step) const
{
    // Steps 1 to 7 lie at places 0 to 6; step 0, which a text without a number gives, has no item.
    return step >= 1 && step <= 7 ? m_stepItems[static_cast<size_t>(step - 1)] : nullptr;
}

// ---- Building ----

BOOL CSiteMapWnd::Rebuild()
{
    // Texts and step items are keyed by handles that end with the items, so all three are emptied
    // together before anything is inserted.
    m_items->DeleteAll();
    m_itemTexts.clear();
    m_stepItems = {};
    // A SiteMap.ivs in the program folder takes the place of the whole map: neither the federal
    // entry nor the state entries are read then. Without it the federal lines come first, because
    // they make the step 4 folder that the state items need.
    if (!BuildFromFile("SiteMap.ivs")) {
        BuildFromModule("SITEMAP");
        AddStateItems();
    }
    return TRUE;
}

// FALSE, which sends Rebuild to the module entries, means the file is absent or could not be read.
// A file that was read but yields no item still counts as the map.
BOOL CSiteMapWnd::BuildFromFile(const std::string& fileName)
{
    const std::string path = FindFileNoCase(Places::Program(), fileName);
    std::string text;
    if (path.empty() || !ReadWholeFile(path, text, nullptr, kMaxSourceSize))
        return FALSE;
    BuildFromLines(SplitLines(text), true);
    return TRUE;
}

BOOL CSiteMapWnd::BuildFromModule(const std::string& entryName)
{
    CTaxModule* federal = theModuleManager.GetModule(1);
    std::string bytes;
    if (federal && federal->GetArchive().ReadEntry(entryName, bytes))
        BuildFromLines(ReadSiteMapEntry(bytes), false);
    return TRUE;
}

void CSiteMapWnd::BuildFromLines(const std::vector<std::string>& lines, bool fromFile)
{
    CPageContext context;
    PrimeContext(context, theModuleManager.GetModule(1));
    BuildState state;
    for (const std::string& line : lines) {
        std::string processed;
        // Only lines from a file are trimmed and may be comments starting with '/'. A line that
        // the preprocessor leaves empty adds nothing, so conditions in the source can take topics
        // out.
        context.Preprocess(processed, (fromFile ? Trim(line) : line).c_str());
        if (processed.empty() || (fromFile && processed[0] == '/'))
            continue;
        AddLine(processed, state, nullptr, "FED");
    }
    // The first folder starts open; the expansion must follow the loop, when its topics are there.
    if (HTREEITEM first = m_items->Root())
        m_items->Expand(first, TVE_EXPAND);
}

void CSiteMapWnd::BuildStateLines(const std::vector<std::string>& lines, CTaxModule* module,
                                  const std::string& moduleName)
{
    CPageContext context;
    PrimeContext(context, module);
    BuildState state;
    // State lines have no folder of their own: their CHILD lines hang straight below step 4. If
    // that folder is missing, the parent is null and AddLine adds nothing.
    state.parent = StepItem(4);
    for (const std::string& line : lines) {
        std::string processed;
        context.Preprocess(processed, line.c_str());
        if (!processed.empty())
            AddLine(processed, state, module, moduleName);
    }
}

// Keeps item and text together. An item put in without its text could be neither opened, matched
// nor refreshed, as all of that reads the text.
HTREEITEM CSiteMapWnd::Insert(const std::string& label, int image, HTREEITEM parent, const std::string& itemText)
{
    HTREEITEM item = m_items->Insert(label, image, parent);
    if (item)
        m_itemTexts[item] = itemText;
    return item;
}

// Adds one line to the map. The state carries the last item of each level from line to line, so
// the lines must come in the order of the tree, each below the nearest earlier line one level up.
void CSiteMapWnd::AddLine(const std::string& text, BuildState& state, CTaxModule* stateModule,
                          const std::string& moduleName)
{
    const SiteMapLine line = ReadSiteMapLine(text);
    const SiteMapLevel level = SiteMapLevelOf(line.level);
    // A PARENT line in a state source is passed over; the topics after it still go below step 4.
    if (level == SiteMapLevel::None || (stateModule && level == SiteMapLevel::Parent))
        return;
    bool ticked = false;
    if (!line.checkField.empty())
        ticked = GetFieldRefValue(line.checkField + ".1", moduleName) != 0;
    // A federal step is the number of PARENT lines so far, this one included: the third PARENT
    // line and the topics after it get step 3.
    const int step = stateModule ? 4 : state.parentCount + (level == SiteMapLevel::Parent ? 1 : 0);
    const std::string itemText = MakeSiteMapItemText(step, moduleName, line, stateModule != nullptr);
    const int image = ticked ? kChecked : kUnchecked;

    if (level == SiteMapLevel::Parent) {
        HTREEITEM item = Insert(line.label, kClosedFolder, TVI_ROOT, itemText);
        ++state.parentCount;
        state.parent = item;
        // Forgets the topics of the folder before, so that a GRANDCHILD straight after a PARENT
        // line is dropped instead of joining the wrong folder.
        std::fill(std::begin(state.levels), std::end(state.levels), nullptr);
        // "1. " to "7. ": the folders of the seven steps.
        const std::string& label = line.label;
        // "3. Income" is kept at place 2. The place comes from the digit while the step in the
        // item's text comes from the count of PARENT lines, so the folders must stand in the
        // source in the order of their numbers.
        if (item && label.size() >= 3 && label[0] >= '1' && label[0] <= '7' && label[1] == '.' && label[2] == ' ')
            m_stepItems[static_cast<size_t>(label[0] - '1')] = item;
        return;
    }
    // A level whose level above has no item yet in this source adds nothing.
    const int depth = static_cast<int>(level) - static_cast<int>(SiteMapLevel::Child);
    // Depth runs from 0 for CHILD to 3 for GREATGREATGRANDCHILD. A GRANDCHILD has depth 1 and goes
    // below levels[0], the last CHILD added.
    HTREEITEM parent = depth == 0 ? state.parent : state.levels[depth - 1];
    if (!parent)
        return;
    HTREEITEM item = Insert(line.label, image, parent, itemText);
    state.levels[depth] = item;
    // After a new CHILD the older grandchildren may no longer take items below them.
    for (int deeper = depth + 1; deeper < 4; ++deeper)
        state.levels[deeper] = nullptr;
}

// Empties step 4 leaf by leaf instead of deleting whole branches, so that the text of each item is
// erased along with it and no text stays behind for a dead handle.
void CSiteMapWnd::RemoveStateItems()
{
    HTREEITEM stepFour = StepItem(4);
    if (!stepFour)
        return;
    while (m_items->HasChildren(stepFour)) {
        HTREEITEM item = GetNextItemInOrder(stepFour);
        // As step 4 has children, the walk enters its first child and goes down first children
        // until it meets one without any. With CA holding Income and Credits it deletes Income,
        // then Credits, then CA.
        while (item && m_items->HasChildren(item))
            item = GetNextItemInOrder(item);
        if (!item)
            break;
        m_itemTexts.erase(item);
        m_items->Delete(item);
    }
}

void CSiteMapWnd::AddStateItems()
{
    // Old state items go first, so that calling this again after modules were attached or detached
    // gives no duplicates.
    RemoveStateItems();
    HTREEITEM stepFour = StepItem(4);
    if (!stepFour)
        return;
    for (int i = 1; i <= theModuleManager.GetModuleCount(); ++i) {
        CTaxModule* module = theModuleManager.GetModule(i);
        if (!module || !module->IsAttached() || !module->IsStateModule())
            continue;
        const std::string name = ModuleNameOf(module);
        std::string bytes;
        // The entry is named after the module, so a module named XX is asked for "XXSitemap". A
        // module without a name or without the entry adds no topics, and the loop goes on.
        if (name.empty() || !module->GetArchive().ReadEntry(name + "Sitemap", bytes))
            continue;
        BuildStateLines(ReadSiteMapEntry(bytes), module, name);
    }
    if (m_items->HasChildren(stepFour))
        m_items->Expand(stepFour, TVE_EXPAND);
    else
        m_items->SetImage(stepFour, kClosedFolder);
}

// ---- Walking and marking ----

HTREEITEM CSiteMapWnd::GetNextItemInOrder(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    // Walks in the order shown from top to bottom: first child, else next sibling, else the next
    // sibling of the nearest ancestor that has one. For A holding B and C, followed by D, the
    // order is A, B, C, D. Closed folders are entered too, and the walk does not stop at the end
    // of the branch it started in.
    if (HTREEITEM child = m_items->Child(item))
        return child;
    for (HTREEITEM at = item; at; at = m_items->Parent(at))
        if (HTREEITEM next = m_items->NextSibling(at))
            return next;
    return nullptr;
}

void CSiteMapWnd::SetParentImage(HTREEITEM item, UINT action)
{
    // Federal items keep their level as written: only a folder written "Parent" changes.
    if (GetItemText(item).find("|Parent|") == std::string::npos)
        return;
    // A folder without children is drawn closed even when it is being expanded.
    const int image = m_items->HasChildren(item) && action == TVE_EXPAND ? kOpenFolder : kClosedFolder;
    m_items->SetImage(item, image);
}

// Brings the whole map in line with the present values: ticks are read again, bold is removed and
// the folders of other steps are closed. The current item keeps the bold and the arrow it was just
// given. m_nCurrentStep must be set before the call, since it decides which step stays open.
void CSiteMapWnd::RefreshItems(HTREEITEM current)
{
    for (HTREEITEM item = m_items->Root(); item; item = GetNextItemInOrder(item)) {
        const std::string text = GetItemText(item);
        const bool parent = SiteMapLevelOf(SiteMapItemField(text, 4)) == SiteMapLevel::Parent;
        if (item != current) {
            if (!parent) {
                // The stored check ref ends in ".1"; another ".1" is appended and only
                // its first three parts count.
                const std::string check = SiteMapItemField(text, 6);
                const bool ticked = !check.empty() && GetFieldRefValue(check + ".1", SiteMapItemField(text, 2)) != 0;
                m_items->SetImage(item, ticked ? kChecked : kUnchecked);
            }
            m_items->SetState(item, 0, TVIS_BOLD);
        }
        if (SiteMapItemStep(text) != m_nCurrentStep) {
            m_items->Expand(item, TVE_COLLAPSE);
            SetParentImage(item, TVE_COLLAPSE);
        }
    }
}

namespace {

// The step of a page by the beginning of its upper-cased identity, and its step's topic.
int StepOfIdentity(const std::string& identity, std::string& fallback)
{
    // Takes the two letters after "IV_", so "IV_CAQNA" gives "CA" and so step 4 with the topic
    // "IV_USSTEP4_QNACA". The length is tested first because substr throws when the text is
    // shorter than its start.
    const std::string code = identity.size() >= 5 ? identity.substr(3, 2) : std::string();
    if (identity.starts_with("IV_USSTEP1")) {
        fallback = "IV_USINTERVIEW_STEP1";
        return 1;
    }
    if (identity.starts_with("IV_USDLXLIFEEVENTS")) {
        fallback = "IV_USINTERVIEW_STEP2";
        return 2;
    }
    if (!code.empty() && !StateCodeToName(code).empty()) {
        fallback = "IV_USSTEP4_QNA" + code;
        return 4;
    }
    if (identity.starts_with("IV_USSTEP5")) {
        fallback = "IV_USINTERVIEW_STEP5";
        return 5;
    }
    if (identity.starts_with("IV_USSTEP6")) {
        fallback = "IV_USINTERVIEW_STEP6";
        return 6;
    }
    if (identity.starts_with("IV_USSTEP7")) {
        fallback = "IV_USINTERVIEW_STEP7";
        return 7;
    }
    // Pages that fit none of the tests belong to step 3.
    fallback = "IV_USINTERVIEW_STEP3";
    return 3;
}

} // namespace

// Moves the map to the page now shown: finds its topic, marks it and closes the other steps.
// Without a topic only the step number may change, apart from the first pages, which fall back to
// the topic of their step.
void CSiteMapWnd::SelectStep(const std::string& identityText)
{
    const std::string identity = MakeUpper(identityText);
    const auto matches = [&](const std::string& text) {
        const std::string upper = MakeUpper(text);
        // A hit counts only when '|' or ',' follows, the end of a target in the text. So a page
        // IV_X_Q1 does not match IV_X_Q10, and the search goes on behind a false hit.
        for (size_t at = upper.find(identity); at != std::string::npos; at = upper.find(identity, at + 1)) {
            const size_t after = at + identity.size();
            if (after < upper.size() && (upper[after] == '|' || upper[after] == ','))
                return true;
        }
        return false;
    };
    HTREEITEM match = nullptr;
    HTREEITEM found = nullptr;
    // The selected topic wins when it names the page, so that the selection does not jump to
    // another topic with the same target after a click.
    if (HTREEITEM selected = m_items->Selected(); selected && matches(GetItemText(selected)))
        match = selected;
    // Else the last item in the map's order that names the page: a topic rather than the
    // folder of its step (the first page is named by both).
    for (HTREEITEM item = m_items->Root(); !match && item; item = GetNextItemInOrder(item))
        if (matches(GetItemText(item)))
            found = item;
    if (!match)
        match = found;

    if (match) {
        // The opening page leaves the flag set, so that the page after it can still fall back to
        // the topic of its step.
        if (identity != "IV_USINTERVIEW_STEP1")
            m_bFirstSelection = FALSE;
        const std::string text = GetItemText(match);
        // Set before RefreshItems below, which would otherwise close the step just entered.
        m_nCurrentStep = SiteMapItemStep(text);
        m_items->Select(match);
        m_items->SetFirstVisible(match);
        m_items->SetState(match, TVIS_BOLD, TVIS_BOLD);
        // The arrow marks topics only; a folder keeps its folder picture.
        if (SiteMapLevelOf(SiteMapItemField(text, 4)) != SiteMapLevel::Parent)
            m_items->SetImage(match, kArrow);
        m_items->Expand(match, TVE_EXPAND);
        RefreshItems(match);
        return;
    }
    std::string fallback;
    const int step = StepOfIdentity(identity, fallback);
    if (!m_bFirstSelection) {
        // A page without a topic of its own leaves the tree as it is, but its step is
        // the one the table gives it, so that the step tab follows the page; a review
        // script's page (not an interview script) belongs to the step it was reached from.
        if (identity.starts_with("IV_"))
            m_nCurrentStep = step;
        return;
    }
    // The first pages after the map was made fall back to their step's topic.
    m_nCurrentStep = step;
    // The fallback is tried once: with the flag still set, a fallback that matches no
    // topic would otherwise fall back again for ever.
    m_bFirstSelection = FALSE;
    // Goes at most one level deep, as the flag is already off when the second call tests it.
    if (fallback != identity)
        SelectStep(fallback);
}

// ---- Opening a topic ----

void CSiteMapWnd::OpenSelected(HTREEITEM item)
{
    // A null item means the selected one. When nothing is selected the text is empty and nothing
    // opens.
    if (!item)
        item = m_items->Selected();
    const std::string text = GetItemText(item);
    if (text.empty())
        return;
    m_nCurrentStep = SiteMapItemStep(text);
    OpenItem(text);
}

// Opens the topic of a stored item text. Some labels and targets stand for a command and end
// there; the others become a request for one question of one script, sent to the view or, without
// a view, to the interview host.
void CSiteMapWnd::OpenItem(const std::string& itemText)
{
    // A topic is a jump off the page: an entry refused there holds it.
    if (!AppServices().CommitActiveEntry())
        return;
    CTaxModule* federal = theModuleManager.GetModule(1);
    // These flags are set on the federal module for state topics as well, and before the branches
    // below, several of which return early.
    SetFlagField(federal, "LEStopTopics", 1);
    SetFlagField(federal, "EFAlerted", 1);
    SetFlagField(federal, "EFByPass", 0);

    const std::string moduleName = SiteMapItemField(itemText, 2);
    CTaxModule* module = moduleName == "FED" ? federal : theModuleManager.FindModule(moduleName);
    CWnd* pane = UpperPaneOf(this);
    auto* frame = dynamic_cast<CFrameWnd*>(GetTopLevelParent());
    if (frame && !frame->GetActiveView())
        return;
    auto* view = dynamic_cast<CTaxView*>(pane);
    if (view)
        view->GetEngine().m_bInterviewScript = 1;

    // The special topics are known by their exact label, compared without regard to case. Changing
    // such a label in the source turns its topic into a plain one that opens its target.
    const std::string label = MakeUpper(SiteMapItemField(itemText, 3));
    const std::string targets = SiteMapItemField(itemText, 5);
    const std::string firstTarget = MakeUpper(GetToken(targets, 1, ','));
    std::string script;
    std::string question;
    bool chosen = false;
    // Without a view there is nobody to take the command, and the topic opens by its target like
    // any other.
    if (label == "4. STATE Q&A" && view) {
        view->SendMessage(WM_COMMAND, ID_QNA_STEP4);
        return;
    }
    if (label == "5. REVIEW") {
        CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
        // Copy 1 of USFAudit is calculated before the review page opens. Unlike its neighbours
        // this branch does not return: the topic's own target is opened further down.
        const WORD audit = forms ? forms->FindForm("USFAudit") : 0;
        if (CFormCopy* copy = audit ? forms->GetCopy(audit, 1) : nullptr)
            copy->Calculate();
    } else if (label == "2. LIFE EVENTS" && view) {
        view->SendMessage(WM_COMMAND, ID_QNA_STEP2);
        return;
    } else if (label == "FILE ELECTRONICALLY") {
        if (CWnd* main = CWnd::FromHandle(HostShell().GetMainWindow()))
            main->SendMessage(WM_COMMAND, ID_RETURN_EFILE);
        return;
    } else if (label == "OTHER CREDITS" && moduleName == "FED") {
        script = "IV_USStep3";
        // EICMsg2 comes before EICMsg1 when both are set, and EICMsg3 is the page when neither is.
        // Since chosen is set, the targets of the line are not read.
        question = federal && federal->GetFieldInt("EICMsg2")   ? "EICMsg2"
                   : federal && federal->GetFieldInt("EICMsg1") ? "EICMsg1"
                                                                : "EICMsg3";
        chosen = true;
    } else if (firstTarget == "IV_USF4868_Q1" || firstTarget == "IV_USF1040X_Q1") {
        if (CWnd* main = CWnd::FromHandle(HostShell().GetMainWindow()))
            main->SendMessage(WM_COMMAND,
                              firstTarget == "IV_USF4868_Q1" ? ID_RETURN_EXTENSIONQNA : ID_RETURN_AMENDEDQNA);
        return;
    }

    if (!chosen) {
        const std::string selector = SiteMapItemField(itemText, 7);
        // Without a selector field the value is -1 and the first target opens. A selector that
        // cannot be found reads as 0, which also gives the first.
        const int value = selector.empty() ? -1 : GetFieldRefValue(selector, moduleName);
        // A target that names no script the program may read is refused.
        if (!SplitQuestionTarget(ChooseSiteMapTarget(targets, value), script, question))
            return;
    }

    if (module && moduleName == "FED") {
        SetFlagField(federal, "FromStepCombo", 1);
        SetFlagField(federal, "ShowTopics", 1);
        const SiteMapLevel level = SiteMapLevelOf(SiteMapItemField(itemText, 4));
        // Only topics below the CHILD level get the branch point; folders and CHILD topics open
        // directly.
        if (level == SiteMapLevel::GrandChild || level == SiteMapLevel::GreatGrandChild ||
            level == SiteMapLevel::GreatGreatGrandChild) {
            SetFlagField(federal, "ShutOffTopics", 1);
            if (view) {
                // The topics page of step 3 becomes the branch point the topic returns to.
                CInterviewEngine& engine = view->GetEngine();
                // These two hide the outer names on purpose of scope: the topic's own script and
                // question must still be intact for the request below.
                std::string script = "IV_USINTERVIEW";
                std::string step = "STEP3";
                std::unique_ptr<QuestionRecord> topics = engine.LoadScriptQuestion(script, step, federal);
                // The page goes to the engine only when it leads on to further questions;
                // otherwise it is given back through DeleteQuestion. It must be pushed before the
                // request is sent, so that it lies beneath the topic.
                if (topics && !topics->m_nextQuestions.empty()) {
                    topics->m_bBranch = 1;
                    engine.PushQuestion(std::move(topics));
                } else if (topics) {
                    CInterviewEngine::DeleteQuestion(topics);
                }
            }
        }
    }

    QuestionRecord request;
    request.m_bCompiled = 1;
    request.m_bBranch = 1;
    request.m_strScript = script;
    request.m_strName = question;
    // SendMessage returns only after the message is handled, so the address of the local request
    // stays good throughout. A posted message would find it gone.
    if (view)
        view->SendMessage(UWM_GOTOQUESTION, kGoToQuestionReplace, reinterpret_cast<LPARAM>(&request));
    else
        InterviewHost().GoToQuestion(request, 0, TRUE, 1);

    if (moduleName != "FED" && view) {
        // Asked only after the request was sent, so that the view is asked about the page it shows
        // by then.
        if (CTaxModule* pageModule = view->GetFormModule())
            SetFlagField(pageModule, "STATEQNAY", 1);
    }
}
