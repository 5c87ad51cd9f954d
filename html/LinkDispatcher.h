#pragma once
// FollowLink: where every link the user can follow ends, from interview pages, the side
// window, the Help Center, the dialogs and panels, and the Help commands. The link's
// prefix (compared without regard to case) says what it names:
//
//   http: https:      a web page                       mailto:   a mail address
//   irspub:<name>     a publication on the IRS disc     taxform:<form>,<copy>[,<field>]  a form copy
//   prepfeature:<n>   a report page                     topic:<set>/<key>      a help topic
//   update:           the program update check          file:<path>            a page file
//   string:<html>     a page given as text              #<anchor>              an anchor
//   anything else     a page of a help archive: "<set>/<page>", or a page of the
//                     archive shown ("PAGE2.HTM#LINE7")
//
// Pages appear in the page view the caller passes, or in the Help Center when it passes
// none. Nothing from a link reaches a shell: web and mail addresses go to the desktop
// as one argument, a publication must be a plain document name found on a disc, and
// archive names stay inside the program folder. A mail address or a publication found
// goes to the desktop's opener, and the user works on while it looks for a program;
// when it says none on the computer takes it, the user is told so then, over the window
// the link was in, with the address or the file, to use it by hand.

#include <string>

class CHTMLWnd;

// What FollowLink writes into its caller's kind variable ("prepfeature:" leaves it).
enum LinkKind : int
{
    kLinkPage = 1,        // a page, topic, anchor or archive page
    kLinkWeb = 2,         // a web address or the program update
    kLinkMail = 3,        // a mail address
    kLinkPublication = 4, // an IRS publication
    kLinkForm = 5,        // a tax form
};

void FollowLink(const std::string& link, int* kind, CHTMLWnd* view);

// What the user reads when no program on the computer opens an address or a file: a
// "mailto:" address (the address alone, without what follows '?'), a file (a path or a
// "file://" address) or a web address, on a line of its own to be copied as it is.
std::string NothingOpensMessage(const std::string& address);

// Makes FollowLink the page views' link dispatcher (PageViewSeams.h).
void InstallLinkDispatcher();
