#pragma once
// The program's resources, kept as readable text files in the resource folder (the
// program folder's "resources", installed beside the executable): dialog definitions,
// menus, accelerator tables, toolbars and the string table. Code reaches them by
// number, as the system names them. The folder is read on first use; tests and
// programs may add resources of their own from text (RegisterResourceText).
//
// Every file uses one line format (docs/platform.md describes it): '#' starts a
// comment, words are separated by blanks, texts are in double quotes with \n, \t, \"
// and \\ escapes, and files are UTF-8 (the system's text is Windows-1252 once read).
//
//     dialog 599 "Add Password"              menu 157                  strings
//     size 213 98                            popup "&File"             57344 "Brelix 2007"
//     font 8 "MS Sans Serif"                   item "&New\tCtrl+N" 57600
//     style WS_POPUP WS_CAPTION DS_MODALFRAME  separator                toolbar 240
//     edit 1056 "" 80 10 60 12 ES_PASSWORD     item "E&xit" 57665         size 1 25
//     default-button 1 "&OK" 156 7 50 14     end                         button 32990
//                                            accelerators 157
//                                            "N" 57600 VIRTKEY CONTROL

#include "platform/system/Constants.h"
#include "platform/system/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

// One control of a dialog definition. rect is in dialog units: left and top are the
// definition's x and y, right and bottom are x + cx and y + cy.
struct DialogItemTemplate
{
    std::string className; // "Button", "Edit", "Static", "ComboBox", "ListBox", "SysListView32" ...
    UINT id = 0;           // 0xFFFF for a static without an id (-1 in the file)
    std::string text;
    CRect rect;
    DWORD style = 0; // WS_CHILD and WS_VISIBLE included unless the file removes WS_VISIBLE
    DWORD exStyle = 0;
};

// A dialog definition: caption, font, size in dialog units, style and controls.
struct DialogTemplate
{
    int id = 0;
    std::string caption;
    int pointSize = 8;
    std::string faceName = "MS Sans Serif";
    int weight = 400;
    bool italic = false;
    CRect rect; // x, y, x + cx, y + cy in dialog units (the client area)
    DWORD style = 0;
    DWORD exStyle = 0;
    std::vector<DialogItemTemplate> items;

    const DialogItemTemplate* FindItem(UINT itemId) const;
};

// One entry of a menu definition: a command (id), a separator or a popup with entries.
struct MenuTemplateItem
{
    std::string text; // with '&' mnemonics and "\t" before the shortcut text
    UINT id = 0;
    UINT flags = 0; // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED ...
    std::vector<MenuTemplateItem> items;
};

struct MenuTemplate
{
    int id = 0;
    std::vector<MenuTemplateItem> items;
};

// One accelerator: a virtual key (with FVIRTKEY) or a character, its modifiers and the
// command it sends.
struct ACCEL
{
    BYTE fVirt = 0; // FVIRTKEY, FSHIFT, FCONTROL, FALT
    WORD key = 0;
    WORD cmd = 0;
};

struct AcceleratorTemplate
{
    int id = 0;
    std::vector<ACCEL> entries;
};

// A toolbar: the size of its buttons' images and the command of each button (0 for
// a separator), and optionally the bitmap resource that holds the images side by side.
struct ToolBarTemplate
{
    int id = 0;
    CSize imageSize{16, 15};
    std::string bitmap;
    std::vector<UINT> buttons;
};

// ---- Lookups (the resource folder is read on first use) ----
// Reads the resource folder now, and the headers of its pictures, so that the first
// lookup finds them read. Safe on another thread while nothing else looks up or
// registers resources.
void PreloadResources();
const DialogTemplate* FindDialogTemplate(int id);
const MenuTemplate* FindMenuTemplate(int id);
const AcceleratorTemplate* FindAcceleratorTemplate(int id);
const ToolBarTemplate* FindToolBarTemplate(int id);

// The string table. A number defined again in a later file replaces the earlier text
// (the framework's own texts are read first, so the program can reword them).
bool AfxLoadString(UINT id, std::string& text);
// The text, or "" when the table has no such number.
std::string LoadString(UINT id);
// The framework's "%1" and "%2" placeholders filled in.
std::string FormatString(std::string_view format, std::string_view arg1, std::string_view arg2 = {});
void AfxFormatString1(std::string& out, UINT id, std::string_view arg1);
void AfxFormatString2(std::string& out, UINT id, std::string_view arg1, std::string_view arg2);
// A message box with a string resource's text, titled with the application's title.
int AfxMessageBox(UINT promptId, UINT type = MB_OK);

// ---- The resource folder ----
// The folder read (the program folder's "resources" unless set); setting it, or
// changing the program folder, makes the next lookup read the new folder.
std::string ResourceFolder();
void SetResourceFolder(const std::string& folder);
// Adds the resources of a text in the file format (for tests and for resources that
// code builds). They take precedence over the folder's and stay for the life of the
// program. False with a message on a malformed text (nothing is added then).
bool RegisterResourceText(std::string_view text, std::string* error = nullptr);
// Every problem met while reading the folder (file and line, what was wrong); a bad
// resource is left out, the rest is read.
std::vector<std::string> ResourceErrors();

// Parses one resource text; each resource found is handed to the lists given.
struct ParsedResources
{
    std::vector<DialogTemplate> dialogs;
    std::vector<MenuTemplate> menus;
    std::vector<AcceleratorTemplate> accelerators;
    std::vector<ToolBarTemplate> toolbars;
    std::vector<std::pair<UINT, std::string>> strings;
};
bool ParseResourceText(std::string_view text, ParsedResources& out, std::string* error);

// The number of a style name used in dialog definitions (WS_TABSTOP, ES_PASSWORD ...);
// false when the name is unknown.
bool LookupStyleName(std::string_view name, DWORD& value);
