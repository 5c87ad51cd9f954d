#pragma once
// The "Please Wait" box (dialog 739) of the requests that have no box of their own (the
// W-2 and capital-gains downloads, the e-file status, the source code): it shows before
// the request is sent and until its reply has come, says what is awaited, fills its bar
// as the reply comes when the reply's size is known, and keeps the program's windows
// painting (their input held off while it shows). Cancel, Esc or closing the box ends
// the transfer at once: the reply is then NetFailure::Cancelled.

#include "platform/system/NetClient.h"

#include <functional>
#include <string>

class CDialog;

// Sends the request (its keep-alive and progress are the box's) while the box shows text.
NetReply ExchangeWithWaitBox(NetRequest& request, const NetSettings& settings, const std::string& text);

// Tests: runs with the box at every wait of the exchange (about every 20 ms); empty: none.
void SetNetWaitHookForTests(std::function<void(CDialog& box)> hook);
