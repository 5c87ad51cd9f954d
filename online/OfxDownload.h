#pragma once
// What the two downloads share: posting one OFX request to a configured service and
// keeping its reply, the processing box's progress over the reply, and what follows
// copies written from it.

#include <cstddef>
#include <cstdint>
#include <string>

struct NetRequest;
class CStatusDialog;

struct OfxDownload
{
    std::string reply;
    int64_t length = 0;      // the reply's Content-Length, or its size without one
    bool cancelled = false;  // the user cancelled the wait
    bool tooLarge = false;   // the reply was larger than a download keeps (kLargestOfxReply)
    bool unverified = false; // the server's certificate was refused: nothing was sent to it
};

// The largest reply a download keeps: a reply is a few kilobytes a W-2 or a sale.
inline constexpr size_t kLargestOfxReply = size_t(4) << 20;

// Posts the request (url, headers, body and account filled in) with the program's name
// as agent, at most three sends and the configured time limits, while the wait box
// (NetWaitBox.h) shows waitText. The request's body and password are wiped afterwards.
// True with the reply when the service answered 200; false otherwise, with cancelled
// set when the user cancelled the wait, tooLarge when the reply was too large,
// unverified when the server's certificate was refused.
bool PostOfxRequest(NetRequest& request, OfxDownload& download, const std::string& waitText);

// The processing box's bar over the reply: its whole length, all of it read.
void ShowReplyRead(CStatusDialog& box, const OfxDownload& download);

// After a download wrote copies: the return is marked modified and the views rebuilt.
void ShowDownloadedCopies();
