#pragma once
// Replies a hostile or broken download service could send, for the tests and the
// benchmark of the W-2 and capital-gains readers: the shapes the XML reader refuses,
// made at the downloads' 4 MB cap, and the shapes it must read whole (megabytes of
// small elements, one text, comment or CDATA section of megabytes), made at the size asked for.

#include "tests/support/BulkText.h"

#include <string>
#include <vector>

// The largest reply a download keeps.
inline constexpr size_t kLargestReply = size_t(4) << 20;

struct HostileReply
{
    const char* what;
    std::string bytes;
    // What the reader's error says; nullptr when the reply is read whole.
    const char* refused;
};

inline std::vector<HostileReply> HostileReplies(size_t wholeSize)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?><OFX><TAXW2MSGSRSV1><TAXW2TRNRS><TAXW2RS>";
    const std::string tail = "</TAXW2RS></TAXW2TRNRS></TAXW2MSGSRSV1></OFX>";
    const std::string name = "<TAXW2_V200><EMPLOYER><NAME1>";
    const std::string nameEnd = "</NAME1></EMPLOYER></TAXW2_V200>" + tail;
    std::string attributes33;
    for (size_t i = 0; i < 33; ++i)
        Numbered(" a", "=\"\"")(attributes33, i);
    return {
        {"a W-2 of 4 MB of attributes",
         BulkText(kLargestReply, head + "<TAXW2_V200", Numbered(" a", "=\"\""), "/>" + tail), "markup longer than"},
        {"W-2s of 33 attributes", BulkText(kLargestReply, head, Repeated("<TAXW2_V200" + attributes33 + "/>"), tail),
         "more than 32 attributes"},
        {"unclosed nesting", BulkText(kLargestReply, head, Repeated("<TAXW2_V200>"), ""), "nested more than"},
        {"empty W-2s", BulkText(wholeSize, head, Repeated("<TAXW2_V200/>"), tail), nullptr},
        {"empty sales", BulkText(wholeSize, head, Repeated("<PROCDET_V100/>"), tail), nullptr},
        {"OFX 1 elements of a few bytes",
         BulkText(kLargestReply, "OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX>", Repeated("<A>x"), "</OFX>"),
         "more than 20000 elements"},
        {"OFX 1 leaf elements without end tags",
         BulkText(wholeSize, "OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX><TAXW2_V200><EMPLOYER>", Repeated("<NAME1>x"),
                  "</OFX>"),
         nullptr},
        {"one name of megabytes", BulkText(wholeSize, head + name, Repeated("x"), nameEnd), nullptr},
        {"a name of megabytes of references", BulkText(wholeSize, head + name, Repeated("&#233;&amp;"), nameEnd),
         nullptr},
        {"a comment of megabytes", BulkText(wholeSize, head + name + "<!--", Repeated("x"), "-->" + nameEnd), nullptr},
        {"a CDATA section of megabytes", BulkText(wholeSize, head + name + "<![CDATA[", Repeated("x"), "]]>" + nameEnd),
         nullptr},
        {"megabytes of values in one W-2",
         BulkText(wholeSize, head + "<TAXW2_V200><CODES>", Repeated("<CODE>D</CODE><CODEAMOUNT>1</CODEAMOUNT>"),
                  "</CODES></TAXW2_V200>" + tail),
         nullptr},
    };
}
