#pragma once
// The layout compiler: turns the readable text of a form layout into the binary layout
// records the form window, the page renderer and the decimals lookup read (one archive
// entry per form, named after the form). The text form, one record per line:
//
//   # a comment; blank lines are ignored
//   form USF1040 height=22399 width=9400 font=arial,8 back=#FFFFFF color=#000000
//   page 2            y values below count from the top of page 2 (11200 units lower)
//   text at=X,Y size=W,H [font=F] [align=A] [border] [opaque] [hidden] [leader=X]
//        [back=C] [color=C] "the text"
//   entry NAME at=X,Y size=W,H [occ=N] [money=whole|whole00|cents] [places=N] [maxlen=N]
//        [align=A] [border] [hidden] [back=C] [color=C] [item=N]
//   line from=X,Y to=X,Y [color=C]
//   radio NAME at=X,Y size=W,H [occ=N] [font=F] [caption="..."] [group="..."]
//        [textalign=left|right|center] [hidden] [back=C] [color=C] [item=N]
//   check NAME (as radio, without back) [boxed]
//   choice NAME at=X,Y size=W,H [offset=N] [hidden] [back=C] [item=N]
//   shape rect|ellipse|round at=X,Y size=W,H [pen=solid|dash|dot|dashdot|dashdotdot|none]
//        [width=N] [color=C] [fill=C]
//   hidden NAME at=X,Y size=W,H [occ=N] [item=N]
//   amounts x=X width=W caption=X [money=...]    where the parts of `amount` lines go
//   amount NAME y=Y [occ=N] [money=...] "caption"  a caption with a dot leader and the
//        amount's box at the right
//
// Units are twips (1/1440 inch). X counts from the left edge, Y and H downward from the
// top, all positive: the compiler stores the records' upward y and negative heights.
// A font is face,points[,bold][,italic][,underline][,strike] with the faces arial,
// symbol, arrow (kind 2), arrow4 (kind 4) and default. Alignments are lists of left,
// center, right, vcenter, bottom, joined by '+'. Colours are #RRGGBB. Field records
// take item numbers 1, 2, 3 ... in their order unless item= gives one; the entry named
// "Exit" (the place of the form's back button) takes 0. Texts are UTF-8
// and are stored in Windows-1252. The records' offsets are those of core/FormLayout.h.

#include "core/FormLayout.h"

#include <string>
#include <string_view>

struct CompiledLayout
{
    std::string formName; // from the "form" line
    std::string records;  // the binary layout
};

// False with a message "line N: ..." when the text is not a valid layout.
bool CompileLayout(std::string_view source, CompiledLayout& layout, std::string& error);
