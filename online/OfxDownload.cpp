/*
 * Posts an OFX request behind the wait box and sorts the outcome into a reply or one of three
 * failure flags. The bar and view helpers serve the steps that follow a successful post.
 */
#include "online/OfxDownload.h"

#include "core/HostShell.h"
#include "core/TaxDoc.h"
#include "online/NetWaitBox.h"
#include "online/OfxText.h"
#include "online/OnlineConfig.h"
#include "online/Secrets.h"
#include "platform/system/Modal.h"
#include "platform/system/NetClient.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"
#include "ui/StatusDialog.h"

#include <algorithm>
#include <climits>

bool PostOfxRequest(NetRequest& request, OfxDownload& download, const std::string& waitText)
{
    // Only the flags are reset here; reply and length keep their former contents unless the post
    // succeeds.
    download.cancelled = download.tooLarge = download.unverified = false;
    request.method = NetMethod::Post;
    request.agent = GetAppTitle();
    request.maxReplyBytes = kLargestOfxReply;
    const NetSettings settings = OnlineNetSettings();
    // A configured 5 becomes 2 retries, and a negative number becomes none.
    request.retries = std::clamp(settings.retries, 0, 2); // three sends at most
    NetReply reply;
    // An unset host is a failure to connect, without any exchange.
    if (request.url.empty())
        reply.failure = NetFailure::Address;
    else
        reply = ExchangeWithWaitBox(request, settings, waitText);
    // Wiped on success and failure alike, but only after the exchange, whose retries may send them
    // again. A caller must fill both in anew before reusing the request.
    WipeSecret(request.body);
    WipeSecret(request.password);
    download.cancelled = reply.failure == NetFailure::Cancelled;
    download.tooLarge = reply.failure == NetFailure::TooLarge;
    download.unverified = reply.failure == NetFailure::Certificate;
    if (reply.failure != NetFailure::None || reply.status != 200) {
        WipeSecret(reply.body);
        return false;
    }
    download.reply = std::move(reply.body);
    const int64_t length = ReplyContentLength(reply.headers);
    // ReplyContentLength gives -1 without the header, and the size received then stands in; a
    // stated 0 is kept.
    download.length = length >= 0 ? length : static_cast<int64_t>(download.reply.size());
    return true;
}

void ShowReplyRead(CStatusDialog& box, const OfxDownload& download)
{
    // The bar takes int values, so both numbers are capped at INT_MAX before the cast.
    box.m_progress.SetRange32(0, static_cast<int>(std::min<int64_t>(download.length, INT_MAX)));
    box.m_progress.SetPos(static_cast<int>(std::min<size_t>(download.reply.size(), INT_MAX)));
}

void ShowDownloadedCopies()
{
    HostShell().SetReturnModified(true);
    // Without an active document the return is still marked modified.
    if (CTaxDoc* doc = AppServices().GetActiveDocument())
        doc->UpdateAllViews(nullptr, kHintStates);
}
