#pragma once
// The vocabulary of page mark-up: the ids of tags and attributes, the tables that map
// their names to those ids, the character entities, the colour names and the font size
// steps. The ids are one number space (0..180) shared by the open and close forms of
// every tag, every attribute and the tokenizer's own token kinds; everything after the
// tokenizer works with ids only.

#include "platform/system/Constants.h"

#include <string_view>

namespace Token {
// The tokenizer's own kinds.
inline constexpr int UnknownAttribute = 59; // an attribute name not in the table
inline constexpr int Char = 67;             // a single character that is neither text nor mark-up
inline constexpr int UnknownTag = 69;       // a tag not in the table, or a closer the table has not
inline constexpr int Text = 70;             // a run of text, or one decoded reference
inline constexpr int End = 71;              // end of input (every later read gives it again)
inline constexpr int LineEnd = 164;         // a line end inside a TEXTAREA or SCRIPT body
inline constexpr int ListEnd = 180;         // ends every list of ids; one more than the largest id

// Tags: open id, then the close id where the tag has one.
inline constexpr int HTML = 0, EndHTML = 10;
inline constexpr int TITLE = 1, EndTITLE = 11;
inline constexpr int BODY = 2, EndBODY = 12;
inline constexpr int HEAD = 3, EndHEAD = 13;
inline constexpr int P = 4, EndP = 5;
inline constexpr int B = 6, EndB = 7;
inline constexpr int I = 8, EndI = 9;
inline constexpr int BR = 14;
inline constexpr int H = 15, EndH = 16;
inline constexpr int EM = 17, EndEM = 18;
inline constexpr int STRONG = 19, EndSTRONG = 20;
inline constexpr int U = 21, EndU = 22;
inline constexpr int HR = 23;
inline constexpr int CITE = 24, EndCITE = 26;
inline constexpr int VAR = 25, EndVAR = 27;
inline constexpr int BASE = 28;
inline constexpr int TT = 29, EndTT = 33;
inline constexpr int CODE = 30, EndCODE = 34;
inline constexpr int KBD = 31, EndKBD = 35;
inline constexpr int SAMP = 32, EndSAMP = 36;
inline constexpr int OL = 37, EndOL = 38;
inline constexpr int LI = 39;
inline constexpr int UL = 40, EndUL = 41;
inline constexpr int DIR = 42, EndDIR = 43;
inline constexpr int MENU = 44, EndMENU = 45;
inline constexpr int DL = 46, EndDL = 47;
inline constexpr int DD = 48;
inline constexpr int DT = 49;
inline constexpr int ADDRESS = 50, EndADDRESS = 51;
inline constexpr int BLOCKQUOTE = 52, EndBLOCKQUOTE = 53;
inline constexpr int PRE = 54, EndPRE = 55;
inline constexpr int IMG = 56;
inline constexpr int CENTER = 57, EndCENTER = 58;
inline constexpr int A = 60, EndA = 61;
inline constexpr int TABLE = 75, EndTABLE = 76;
inline constexpr int TD = 77, EndTD = 78;
inline constexpr int TR = 79, EndTR = 80;
inline constexpr int TH = 81, EndTH = 82;
inline constexpr int CAPTION = 90, EndCAPTION = 91;
inline constexpr int BUTTON = 93;
inline constexpr int INPUT = 94;
inline constexpr int FORM = 99, EndFORM = 100;
inline constexpr int TEXTAREA = 106, EndTEXTAREA = 107;
inline constexpr int SELECT = 110, EndSELECT = 111;
inline constexpr int OPTION = 112, EndOPTION = 113;
inline constexpr int SELECTED = 114;
inline constexpr int FONT = 116, EndFONT = 117;
inline constexpr int BASEFONT = 120;
inline constexpr int SUB = 122, EndSUB = 123;
inline constexpr int SUP = 124, EndSUP = 125;
inline constexpr int BIG = 128, EndBIG = 129;
inline constexpr int SMALL = 130, EndSMALL = 131;
inline constexpr int MAP = 133, EndMAP = 134;
inline constexpr int AREA = 135;
inline constexpr int FRAMESET = 142, EndFRAMESET = 143;
inline constexpr int FRAME = 144;
inline constexpr int NOFRAMES = 146, EndNOFRAMES = 147;
inline constexpr int PAGE = 150;
inline constexpr int SCRIPT = 152, EndSCRIPT = 153;
inline constexpr int DIV = 155, EndDIV = 156;
inline constexpr int S = 157, EndS = 158;
inline constexpr int STRIKE = 159, EndSTRIKE = 160;
} // namespace Token

namespace Attr {
inline constexpr int HREF = 62;
inline constexpr int NAME = 63;
inline constexpr int SRC = 64;
inline constexpr int ALT = 65;
inline constexpr int ALIGN = 66;
inline constexpr int TEXT = 70;
inline constexpr int LINK = 72;
inline constexpr int BGCOLOR = 73;
inline constexpr int BACKGROUND = 74;
inline constexpr int COLSPAN = 83;
inline constexpr int ROWSPAN = 84;
inline constexpr int BORDER = 85;
inline constexpr int CELLPADDING = 86;
inline constexpr int CELLSPACING = 87;
inline constexpr int VALIGN = 88;
inline constexpr int WIDTH = 89;
inline constexpr int START = 92;
inline constexpr int VALUE = 95;
inline constexpr int TYPE = 96;
inline constexpr int CHECKBOX = 97;
inline constexpr int RADIO = 98;
inline constexpr int METHOD = 101;
inline constexpr int ACTION = 102;
inline constexpr int CHECKED = 103;
inline constexpr int SIZE = 104;
inline constexpr int MAXLENGTH = 105;
inline constexpr int COLS = 108;
inline constexpr int ROWS = 109;
inline constexpr int SELECTED = 114;
inline constexpr int MULTIPLE = 115;
inline constexpr int COLOR = 118;
inline constexpr int FACE = 119;
inline constexpr int TRANSP = 121;
inline constexpr int CLEAR = 126;
inline constexpr int ISMAP = 127;
inline constexpr int BORDERCOLOR = 132;
inline constexpr int SHAPE = 136;
inline constexpr int COORDS = 137;
inline constexpr int NOHREF = 138;
inline constexpr int USEMAP = 139;
inline constexpr int HEIGHT = 140;
inline constexpr int PLAIN = 141;
inline constexpr int TARGET = 145;
inline constexpr int NORESIZE = 148;
inline constexpr int SCROLLING = 149;
inline constexpr int HSPACE = 151;
inline constexpr int LANGUAGE = 154;
inline constexpr int FRAMEBORDER = 161;
inline constexpr int MARGINWIDTH = 162;
inline constexpr int MARGINHEIGHT = 163;
// The system's own attributes.
inline constexpr int FORM = 165;
inline constexpr int FIELD = 166;
inline constexpr int COPY = 167;
inline constexpr int INDEX = 168;
inline constexpr int SCRIPT = 169;
inline constexpr int CHILDFORM = 170;
inline constexpr int ROCOLOR = 171;
inline constexpr int ROLLOVER = 172;
inline constexpr int DISABLE = 173;
inline constexpr int FOCUS = 174;
inline constexpr int SETFOCUS = 175;
inline constexpr int TRANSPCOLOR = 176;
inline constexpr int REG = 177;
inline constexpr int DISABLED = 178;
inline constexpr int NOUL = 179;
} // namespace Attr

// The id of a tag name given in upper case: its open id, or with closing its close id;
// Token::UnknownTag for a name not in the table and for the closer of a tag that has none.
int LookupTag(std::string_view upperName, bool closing);

// Whether the tokenizer keeps the attributes of this (open) tag for the builder.
bool KeepsAttributes(int tokenId);

// The id of an attribute name given in upper case, Token::UnknownAttribute when unknown.
int LookupAttribute(std::string_view upperName);

// An attribute's number held within the range its users can work with (a width within
// 10,000 pixels, a span within 1,000, ...): a page may write any number, and the layout
// adds and multiplies them. Every number the tokenizer reads passes here.
int ClampAttributeNumber(int attributeId, int value);

// The character of a named entity (names are case-sensitive), -1 when unknown.
int LookupEntity(std::string_view name);

// The colour of an attribute value: one of the sixteen colour names (any case), or a
// hexadecimal RRGGBB after the first '#' (or the whole text when it has none). Gives the
// colour as 0x00BBGGRR; false (out unchanged) for an empty text or one without digits.
bool ParseColor(std::string_view text, COLORREF& out);

// FONT SIZE=1..7 (BIG and SMALL step along the same scale): relative sizes in twelfths
// of the document's base size.
inline constexpr int kFontSizeSteps = 7;
int RelativeSizeOfStep(int step);     // step 1..7 -> 8, 10, 12, 14, 18, 24, 36
int StepOfRelativeSize(int relative); // the step with exactly that size, 0 when none
