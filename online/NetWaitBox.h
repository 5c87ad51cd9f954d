#pragma once
// The "Please Wait" box (dialog 739) of the requests that have no box of their own (the
// W-2 and capital-gains downloads, the e-file status, the source code, the programs of
// the update server): it shows before the request is sent and until its reply has come,
// says what is awaited, fills its bar as the reply comes when the reply's size is
// known, and keeps the program's windows painting (their input held off while it
// shows). Cancel, Esc or closing the box ends the transfer at once: the reply is then
// NetFailure::Cancelled.

#include "platform/system/NetClient.h"

#include <cstdint>
#include <functional>
#include <string>

class CDialog;

// Sends the request (its keep-alive and progress are the box's) while the box shows text.
NetReply ExchangeWithWaitBox(NetRequest& request, const NetSettings& settings, const std::string& text);

// Work of several exchanges the box waits for, a step at a time (each step may wait for
// the network about 20 ms).
struct WaitBoxJob
{
    // Goes on; false once the work has finished.
    std::function<bool()> step;
    // What is awaited now (the box's text follows it).
    std::function<std::string()> text;
    // Bytes received so far and the whole when known (0: unknown).
    std::function<std::pair<uint64_t, uint64_t>()> progress;
};
// Runs the job with the box up until it finishes; false when the user cancelled (the job
// is left where it stood: its owner ends it).
bool RunInWaitBox(const WaitBoxJob& job);

// Tests: runs with the box at every wait (about every 20 ms); empty: none.
void SetNetWaitHookForTests(std::function<void(CDialog& box)> hook);
