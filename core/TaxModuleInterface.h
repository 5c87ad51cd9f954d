#pragma once
// The boundary between the program and its tax modules. A tax module is a calculation
// library ("FEDCALC.DLL", "<ST>CALC.DLL"), a print library ("FEDPRINT.DLL"; a state's
// print manager comes from its calculation library) and a data archive ("<NAME>.DAT"),
// all in the program folder. The libraries export "CreateFormManager" and
// "CreatePrintManager"; everything else passes through the abstract classes below.
//
// Both sides call these operations by their place in the virtual table, so the order
// of the declarations is the contract: never reorder, insert or remove an operation.
// A placeholder holds the place of an operation the program never calls. Only
// fixed-width integers, plain pointers and NUL-terminated texts cross the boundary: no
// standard-library type, no exception. Texts come back in buffers the caller supplies,
// of the sizes below, and a module never writes past them.
//
// Objects belong to their module: the program never deletes a form copy, field, print
// item or print element, and frees a form manager or print manager only through its
// Release operation.

#include "platform/system/Constants.h"

#include <cstdint>

class CFormManager;
class CFormCopy;
class CFormField;
class CPrintManager;
class CPrintItem;
class CPrintElement;
class CHostInterface;
class CReturnDataFile; // the open return's container; the program's own type, opaque to modules

// ---- Text buffers the caller supplies ----
inline constexpr int32_t kModuleNameSize = 64;   // module names, versions, titles; form and field names
inline constexpr int32_t kFormTitleSize = 128;   // form titles and field captions
inline constexpr int32_t kLongTextSize = 256;    // descriptions, help topics, interview targets
inline constexpr int32_t kChoiceValueSize = 128; // the printed value of a list choice
inline constexpr int32_t kChoiceLabelSize = 100; // the list text of a list choice
inline constexpr int32_t kPagePathSize = 260;    // the page path of an HTML print item

// ---- Field types (CFormField::GetType) ----
inline constexpr WORD FIELD_MONEY = 1;      // signed 64-bit cents
inline constexpr WORD FIELD_INTEGER = 2;    // 32-bit whole number
inline constexpr WORD FIELD_DATE = 3;       // day number, typed as month/day/year
inline constexpr WORD FIELD_DECIMAL = 4;    // double; places from the form layout
inline constexpr WORD FIELD_CHECK = 5;      // a mark on its own
inline constexpr WORD FIELD_GROUPCHECK = 6; // a mark that is one member of a choice group
inline constexpr WORD FIELD_TEXT = 7;
inline constexpr WORD FIELD_SSN = 8; // "###-##-####"
inline constexpr WORD FIELD_EIN = 9; // "##-#######"
inline constexpr WORD FIELD_PHONE = 10;
inline constexpr WORD FIELD_DISPLAY = 11;     // shown only, no editor
inline constexpr WORD FIELD_CHOICE = 12;      // a list; the form shows the choice's value
inline constexpr WORD FIELD_CHOICELABEL = 13; // a list; the form shows the choice's label

// ---- Field flags (CFormField::TestFlag, CFormField::SetFlag) ----
inline constexpr DWORD FLD_PROTECTED = 0x1;      // no entry, no details
inline constexpr DWORD FLD_CALCULATED = 0x2;     // the module calculates the value
inline constexpr DWORD FLD_ENTERABLE = 0x4;      // calculated, but open to direct entry
inline constexpr DWORD FLD_NOFOCUS = 0x8;        // never takes the focus on a form
inline constexpr DWORD FLD_SUPPORTED = 0x10;     // has supporting forms
inline constexpr DWORD FLD_WHOLEDOLLARS = 0x40;  // amounts are whole dollars
inline constexpr DWORD FLD_NOTDIRTY = 0x100;     // an entry does not mark the return modified
inline constexpr DWORD FLD_STATECODE = 0x200;    // a text field that holds a state's postal code
inline constexpr DWORD FLD_ZIPCODE = 0x400;      // a text field that holds a ZIP code
inline constexpr DWORD FLD_OVERRIDDEN = 0x10000; // a calculated value overridden by the user
inline constexpr DWORD FLD_HASENTRY = 0x20000;   // holds an entry (a date 0 with it is still shown)
inline constexpr DWORD FLD_ESTIMATED = 0x40000;  // marked as an estimate
inline constexpr DWORD FLD_IMPORTED = 0x80000;
inline constexpr DWORD FLD_USERENTERED = 0x100000;
inline constexpr DWORD FLD_ENTRYMARK = 0x120000; // set after every entry, cleared when it is emptied

// ---- Copy flags (CFormCopy::TestFlag, CFormCopy::SetFlag) ----
inline constexpr DWORD COPY_NOTDIRTY = 0x1;        // entries do not mark the return modified
inline constexpr DWORD COPY_REQUIRED = 0x2;        // a required copy; kept when its window closes
inline constexpr DWORD COPY_KINDFORM = 0x4;        // the form is an official form or schedule
inline constexpr DWORD COPY_KINDDOCUMENT = 0x8;    // the form is a document received
inline constexpr DWORD COPY_NOMODULETITLE = 0x400; // titled without the module title; required
inline constexpr DWORD COPY_SHOWN = 0x20000;       // shown in a form window
inline constexpr DWORD COPY_ENTERED = 0x40000;     // holds entered data; kept when its window closes
inline constexpr DWORD COPY_IMPORTED = 0x80000;
inline constexpr DWORD COPY_USEREDITED = 0x100000;
inline constexpr DWORD COPY_EDITMARK = 0x140000; // set after every edit and on a new child copy

// ---- Form kinds (CFormManager::TestFormKind masks) ----
inline constexpr DWORD FORMKIND_REQUIRED = 2;   // always has a copy
inline constexpr DWORD FORMKIND_FORM = 4;       // "Forms and Schedules"
inline constexpr DWORD FORMKIND_DOCUMENT = 8;   // "Documents Received"
inline constexpr DWORD FORMKIND_WORKSHEET = 16; // "Worksheets"
inline constexpr DWORD FORMKIND_NOSOURCE = 64;  // left out of source-form lists and of the tree
inline constexpr DWORD FORMKIND_INTERVIEW = 1024;

// ---- Supporting-form link kinds (SupportLink::kind) ----
inline constexpr WORD LINK_MAXCOPIES = 10002;      // as many copies as the target allows
inline constexpr WORD LINK_MAXCOPIESNOROW = 10003; // the same, never offering a row for a further copy
// Any other kind is the number of target copies expected.

// ---- Print items and elements ----
inline constexpr int32_t PRINTITEM_ELEMENTS = 1; // a page the module draws with print elements
inline constexpr int32_t PRINTITEM_FORM = 2;     // the pages of a form copy, from its layout
inline constexpr int32_t PRINTITEM_HTML = 4;     // a page file
inline constexpr int32_t PRINTITEM_WINDOW = 7;   // a page window already shown
inline constexpr DWORD PRINTFLAG_DONOTFILE = 0x2;
inline constexpr DWORD PRINTFLAG_MARKTOP = 0x800;
inline constexpr DWORD PRINTFLAG_MARKBOTTOM = 0x1000;
inline constexpr DWORD PES_RIGHT = 0x2;
inline constexpr DWORD PES_CENTER = 0x4;
inline constexpr DWORD PES_BOLD = 0x8;
inline constexpr DWORD PES_ALTERNATE = 0x10; // italic
inline constexpr DWORD PES_FITTED = 0x10000; // shrink the text to its box
// Element types the stand-in modules use (the drawing of every type is the print code's).
inline constexpr WORD PE_TEXT = 1;        // Courier New 12 bold, on the character grid
inline constexpr WORD PE_PICTURE = 2;     // a picture block of the print manager
inline constexpr WORD PE_TEXTREGULAR = 4; // Courier New 12 regular
inline constexpr WORD PE_SMALLTEXT = 6;   // Courier New 8 bold
inline constexpr WORD PE_FOOTSTAMP = 7;   // print time at the foot of the page
inline constexpr WORD PE_MEDIUMTEXT = 8;  // Courier New 10 bold
inline constexpr WORD PE_FREECOURIER12 = 11;
inline constexpr WORD PE_FREEARIAL10 = 20;
inline constexpr WORD PE_FREEARIAL14 = 22;
inline constexpr WORD PE_BARCODESTART = 40;
inline constexpr WORD PE_BARCODE = 41;
inline constexpr WORD PE_BARCODEDATA = 42;
inline constexpr WORD PE_GRIDPICTURE = 43;
inline constexpr WORD PE_CELLSTAMP = 44;

// One supporting-form link of a field, filled by CFormManager::GetLink.
struct SupportLink
{
    WORD reserved;
    WORD targetForm;  // form id in the target module
    WORD kind;        // LINK_MAXCOPIES, LINK_MAXCOPIESNOROW, or the number of copies expected
    WORD detail;      // handed to the supporting-forms dialog unchanged: the field id on the target form
    WORD matchParent; // non-zero: only target copies whose parent is the field's copy count
    WORD federal;     // non-zero: the target form belongs to the FEDERAL module
};
static_assert(sizeof(SupportLink) == 12, "SupportLink is six 16-bit words");

// The address of a form copy or field, as navigation, history and settings keep it.
struct FormLocator
{
    BYTE moduleIndex; // 1-based place in the module list, 1 = FEDERAL, 0 = none
    BYTE category;    // Forms Explorer category
    WORD formId;
    WORD copyNumber;
    WORD fieldId; // 0 = the copy as a whole
};
static_assert(sizeof(FormLocator) == 8, "FormLocator is 8 bytes");

// ---- Saved data ----
// The module map, form maps and copy data are blocks a module writes and later reads
// back; the program stores them in return entries without looking inside. Every block
// begins with this 16-byte header (little-endian), so that a block can be checked
// before a module reads it: the operations that take a block get no size, and a short
// or damaged entry must be refused, never read past its end.
//   0  magic    u32  what the block is (each module chooses its own words)
//   4  version  u16  layout of the block
//   6  reserved u16  0
//   8  length   u32  the whole block, header included
//  12  checksum u32  of the bytes after the header (the module's own choice of sum)
inline constexpr uint32_t kSavedBlockHeaderSize = 16;

// The length a block says it has; 0 when fewer than a header's bytes are available.
inline uint32_t SavedBlockLength(const void* block, uint32_t available)
{
    if (!block || available < kSavedBlockHeaderSize)
        return 0;
    const unsigned char* b = static_cast<const unsigned char*>(block);
    return uint32_t(b[8]) | uint32_t(b[9]) << 8 | uint32_t(b[10]) << 16 | uint32_t(b[11]) << 24;
}

// True when the available bytes hold the whole block the header announces. The
// program checks every stored entry with it before handing the entry to a module.
inline bool IsWholeSavedBlock(const void* block, uint32_t available)
{
    const uint32_t length = SavedBlockLength(block, available);
    return length >= kSavedBlockHeaderSize && length <= available;
}

// ---- The form manager: one per module, made by "CreateFormManager" ----
class CFormManager
{
public:
    virtual BOOL Initialize() = 0;
    virtual void Release() = 0;
    virtual BOOL NewReturnData() = 0;
    virtual void ClearReturnData() = 0;
    virtual WORD FindForm(const char* formName) = 0;
    // The id of a field of a form by its name and occurrence, 0 when there is none. A
    // repeated field (a field with rows) answers to occurrences 1..n, one per row, and
    // occurrence 0 names its first row as well, so that a layout record that gives no
    // occurrence (a list adds an offset to it) finds the rows; a field that is not
    // repeated answers only to occurrence 0.
    virtual WORD FindField(WORD form, const char* fieldName, WORD occurrence) = 0;
    virtual void Placeholder6() = 0;
    virtual CFormCopy* CreateCopy(WORD form, BOOL initialise, int32_t reserved) = 0;
    virtual void Placeholder8() = 0;
    virtual CFormCopy* GetCopy(WORD form, WORD copyNumber) = 0;
    virtual CFormCopy* GetCopyAt(WORD form, WORD position) = 0;
    virtual WORD GetCopyCount(WORD form) = 0;
    virtual WORD GetMaxCopies(WORD form) = 0;
    virtual WORD GetFieldCount(WORD form) = 0;
    virtual BOOL TestFormKind(WORD form, DWORD kindMask) = 0;
    virtual WORD GetFormCount() = 0;
    virtual BOOL IsFederal() = 0;
    virtual BOOL IsState() = 0;
    virtual void GetModuleName(char* buffer64) = 0;
    virtual void GetModuleVersion(char* buffer64) = 0;
    virtual void GetModuleTitle(char* buffer64) = 0;
    virtual void GetFormName(char* buffer64, WORD form) = 0;
    virtual void GetFieldName(char* buffer64, WORD form, WORD field) = 0;
    virtual void GetFormTitle(char* buffer128, WORD form) = 0;
    virtual void GetFormDescription(char* buffer256, WORD form) = 0;
    virtual WORD GetFormOrder(WORD form, DWORD kind) = 0;
    virtual void FinishLoad() = 0;
    virtual WORD GetLinkCount(WORD form, WORD field) = 0;
    virtual void GetLink(SupportLink* link, WORD form, WORD field, WORD index) = 0;
    virtual int32_t GetNamedInt(const char* name) = 0;
    virtual int64_t GetNamedMoney(const char* name) = 0;
    virtual void Placeholder31() = 0;
    virtual void Placeholder32() = 0;
    virtual CFormField* FindNamedField(const char* name) = 0;
    virtual void SetFederalManager(CFormManager* federal) = 0;
    virtual void AttachState(CFormManager* state) = 0;
    virtual void DetachState(CFormManager* state) = 0;
    virtual void Placeholder37() = 0;
    virtual void Placeholder38() = 0;
    virtual WORD GetChildCount(CFormCopy* parent) = 0;
    virtual CFormCopy* GetChild(CFormCopy* parent, WORD index) = 0;
    virtual void Placeholder41() = 0;
    virtual void DeleteCopy(CFormCopy* copy) = 0;
    virtual BOOL IsChildFormOf(WORD parentForm, WORD childForm) = 0;
    virtual void Placeholder44() = 0;
    virtual WORD GetMaxChildCopies(WORD parentForm, WORD childForm) = 0;
    virtual WORD GetMaxChildCopiesAt(WORD parentForm, WORD parentPosition) = 0;
    virtual WORD GetChildCopyCount(CFormCopy* parent, WORD childForm) = 0;
    virtual CFormCopy* GetChildCopy(CFormCopy* parent, WORD childForm, WORD index) = 0;
    virtual BOOL HasParentForms(WORD form) = 0;
    virtual BOOL HasFederalParentForms(WORD form) = 0;
    virtual WORD GetParentFormCount(WORD form) = 0;
    virtual WORD GetParentForm(WORD form, WORD index) = 0;
    virtual WORD GetFederalParentFormCount(WORD form) = 0;
    virtual WORD GetFederalParentForm(WORD form, WORD index) = 0;
    virtual WORD GetSourceFormCount(WORD form) = 0;
    virtual WORD GetSourceForm(WORD form, WORD index) = 0;
    virtual WORD GetFederalSourceFormCount(WORD form) = 0;
    virtual WORD GetFederalSourceForm(WORD form, WORD index) = 0;
    virtual int32_t GetModuleMapSize() = 0;
    virtual void GetModuleMap(void* buffer) = 0;
    virtual int32_t GetFormMapSize(WORD form) = 0;
    virtual void GetFormMap(void* buffer, WORD form) = 0;
    virtual void ConvertFormData(const char* formName, int32_t savedVersionDay, const void* moduleMap,
                                 const void* federalModuleMap, const void* formMap, const void* copyData) = 0;
    virtual void GetFormHelpTopic(char* buffer256, WORD form) = 0;
    virtual void Placeholder65() = 0;
    virtual void SetHostServices(CHostInterface* host) = 0;
    virtual BOOL ImportPriorYearForm(const char* formName, int32_t priorVersionDay, const void* moduleMap,
                                     const void* formMap, const void* copyData, int32_t reserved) = 0;
    virtual CFormCopy* GetLinkedCopy(WORD form, CFormCopy* copy) = 0;
    virtual void ReleaseLinkedCopies() = 0;
    virtual void Placeholder70() = 0;
    virtual void GetFormInterviewStart(char* buffer256, WORD form) = 0;
    virtual void GetFormInterviewReview(char* buffer256, WORD form) = 0;
    virtual void GetFormExpertHelpTopic(char* buffer256, WORD form) = 0;
    virtual void GetFieldHelpTopic(char* buffer256, WORD form, WORD field) = 0;
    virtual void Placeholder75() = 0;
    virtual CFormField* FindNamedFieldAt(const char* name, WORD occurrence) = 0;
    virtual void GetFieldCaption(char* buffer128, WORD form, WORD field) = 0;

protected:
    ~CFormManager() = default;
};

// ---- One copy of a form ----
class CFormCopy
{
public:
    virtual WORD GetFormId() = 0;
    virtual WORD GetCopyNumber() = 0;
    virtual WORD GetPosition() = 0;
    virtual CFormCopy* GetParent() = 0;
    virtual void SetParent(CFormCopy* parent, int32_t attach) = 0;
    virtual int32_t GetDataSize() = 0;
    virtual void SaveData(void* buffer) = 0;
    virtual void LoadData(const void* buffer) = 0;
    virtual BOOL TestFlag(DWORD mask) = 0;
    virtual void SetFlag(DWORD mask, BOOL on) = 0;
    virtual void Placeholder10() = 0;
    virtual CFormField* GetField(WORD field) = 0;
    virtual void GetDescription(char* buffer256) = 0;
    virtual void Calculate() = 0;
    virtual void Placeholder14() = 0;
    virtual void SelectGroupField(WORD field, int32_t select) = 0;
    // The number of the field's choice group (non-zero counts as true); 0 when none.
    virtual BOOL IsGroupField(WORD field) = 0;
    virtual CFormManager* GetFormManager() = 0;
    virtual void Placeholder18() = 0;
    virtual void Placeholder19() = 0;
    virtual void OverrideGroup(WORD field) = 0;
    virtual void ClearGroupOverride(WORD field) = 0;

    // Not a slot: the number of fields of the copy, asked of its form manager.
    WORD GetFieldCount() { return GetFormManager()->GetFieldCount(GetFormId()); }

protected:
    ~CFormCopy() = default;
};

// ---- One field of one copy ----
class CFormField
{
public:
    virtual WORD GetFieldId() = 0;
    virtual WORD GetOccurrence() = 0;
    virtual WORD GetType() = 0;
    virtual CFormCopy* GetCopy() = 0;
    virtual BOOL TestFlag(DWORD mask) = 0;
    virtual void SetFlag(DWORD mask, BOOL on) = 0;
    virtual void Changed() = 0;
    virtual int32_t GetInteger() = 0;
    virtual int64_t GetMoney() = 0;
    virtual double GetDecimal() = 0;
    virtual int32_t GetCheck() = 0;
    virtual int32_t GetDate() = 0;
    virtual void GetText(char* buffer, int32_t size) = 0;
    virtual void SetInteger(int32_t value) = 0;
    virtual void SetMoney(int64_t cents) = 0;
    virtual void SetDecimal(double value) = 0;
    virtual void SetCheck(int32_t value) = 0;
    virtual void SetDateText(const char* monthDayYear) = 0;
    virtual void SetText(const char* text) = 0;
    virtual int32_t GetIntegerMin() = 0;
    virtual int32_t GetIntegerMax() = 0;
    virtual int64_t GetMoneyMin() = 0;
    virtual int64_t GetMoneyMax() = 0;
    virtual double GetDecimalMin() = 0;
    virtual double GetDecimalMax() = 0;
    virtual int32_t GetTextLength() = 0;
    virtual int32_t GetChoiceIndex() = 0;
    virtual int32_t GetChoiceCount() = 0;
    virtual void GetChoiceValue(int32_t index, char* buffer, int32_t size) = 0;
    virtual void GetChoiceLabel(int32_t index, char* buffer, int32_t size) = 0;
    virtual void Placeholder30() = 0;
    virtual void SetChoiceIndex(int32_t index) = 0;
    virtual void Placeholder32() = 0;
    virtual void Placeholder33() = 0;
    virtual int32_t GetDateMin() = 0;
    virtual int32_t GetDateMax() = 0;
    virtual int32_t GetDefaultYear() = 0;

protected:
    ~CFormField() = default;
};

// ---- The print manager: one per module, made by "CreatePrintManager" ----
// Every Queue operation hands the items it makes to CHostInterface::AddPrintItem.
class CPrintManager
{
public:
    virtual BOOL Initialize() = 0;
    virtual void SetFormManager(CFormManager* own) = 0;
    virtual void SetFederalFormManager(CFormManager* federal) = 0;
    virtual void Placeholder3() = 0;
    virtual CFormManager* GetFormManager() = 0;
    virtual void SetHostServices(CHostInterface* host) = 0;
    virtual void Release() = 0;
    virtual void ResetQueue() = 0;
    virtual int32_t GetQueuedCount() = 0;
    virtual CPrintItem* GetQueuedItem(int32_t index) = 0;
    virtual void Placeholder10() = 0;
    virtual void QueueReturn() = 0;
    virtual void QueueReturnDetails() = 0;
    virtual BOOL PrintsPerCopy(WORD form) = 0;
    virtual void QueueCopy(CFormCopy* copy) = 0;
    virtual void QueueForm(CFormCopy* copy) = 0;
    virtual void QueueCopyDetails(CFormCopy* copy) = 0;
    // rows: a count byte and 140-byte detail rows; bytes = 140 x rows + 1.
    virtual void QueueFieldDetails(CFormField* field, const void* rows, int32_t bytes, const char* note) = 0;
    virtual void Placeholder18() = 0;
    virtual void Placeholder19() = 0;
    virtual void QueueHtmlPage(const char* pagePath) = 0;
    virtual void QueuePrintGroup(const char* groupName) = 0;
    virtual int32_t GetResourceSize(const char* name) = 0;
    virtual BOOL GetResource(const char* name, void* buffer) = 0;
    virtual void SetFederalPrintManager(CPrintManager* federal) = 0;
    virtual void Placeholder25() = 0;
    virtual void QueueBlankForm(const char* blankFormId) = 0;
    virtual void QueueWindow(HWND window) = 0;

protected:
    ~CPrintManager() = default;
};

// ---- One queued print item ----
class CPrintItem
{
public:
    virtual CPrintManager* GetPrintManager() = 0;
    virtual int32_t GetType() = 0;
    virtual BOOL TestFlag(DWORD mask) = 0;
    virtual int32_t GetPageCount() = 0;
    virtual int32_t GetElementCount() = 0;
    virtual CPrintElement* GetElement(int32_t index) = 0;
    virtual CFormCopy* GetFormCopy() = 0;
    virtual HWND GetWindow() = 0;
    virtual void SetWindow(HWND window) = 0;
    virtual void SetPageCount(int32_t pages) = 0;
    virtual void GetPagePath(char* buffer260) = 0;

protected:
    ~CPrintItem() = default;
};

// ---- One drawing element of a module-drawn page (300-dpi page, character grid) ----
class CPrintElement
{
public:
    virtual WORD GetType() = 0;
    virtual BOOL TestStyle(DWORD mask) = 0;
    virtual int32_t GetPage() = 0;
    virtual int32_t GetTop() = 0;
    virtual int32_t GetLeft() = 0;
    virtual int32_t GetWidth() = 0;
    virtual const char* GetText() = 0;

protected:
    ~CPrintElement() = default;
};

// ---- What the modules may ask of the program ----
class CHostInterface
{
public:
    virtual int32_t GetDetailListSize(CFormField* field) = 0;
    virtual BOOL ReadDetailList(CFormField* field, void* buffer) = 0;
    virtual int32_t GetDetailNoteSize(CFormField* field) = 0;
    virtual BOOL ReadDetailNote(CFormField* field, void* buffer) = 0;
    virtual int32_t Reserved4() = 0;  // answers 0
    virtual int32_t Reserved5() = 0;  // answers 1
    virtual int32_t Reserved6() = 0;  // answers 0
    virtual int32_t Reserved7() = 0;  // answers 0
    virtual int32_t Reserved8() = 0;  // answers 0
    virtual int32_t Reserved9() = 0;  // answers 0
    virtual int32_t Reserved10() = 0; // answers 0
    virtual CReturnDataFile* GetReturnFile() = 0;
    virtual CFormManager* GetFormManagerByName(const char* moduleName) = 0;
    virtual HINSTANCE GetInstanceHandle() = 0;
    virtual HWND GetMainWindow() = 0;
    virtual int32_t Reserved15() = 0; // answers 0
    virtual int32_t Reserved16() = 0; // answers 1
    virtual void AddPrintItem(CPrintItem* item) = 0;
    virtual void ClearPrintList() = 0;
    virtual CPrintItem* GetPrintItem(int32_t index) = 0;
    virtual int32_t GetPrintItemCount() = 0;
    virtual int32_t QueryFederalModule() = 0;
    virtual void SelectFormInTree(CFormCopy* copy) = 0;

protected:
    ~CHostInterface() = default;
};

// ---- The library exports ----
// Both take no arguments and return a new object, or null on failure.
extern "C" {
using CreateFormManagerFunction = CFormManager* (*)();
using CreatePrintManagerFunction = CPrintManager* (*)();
}
inline constexpr const char* kCreateFormManagerExport = "CreateFormManager";
inline constexpr const char* kCreatePrintManagerExport = "CreatePrintManager";
