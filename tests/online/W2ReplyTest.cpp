// The W-2 reply: what the reader takes from the services' replies (OFX 2, OFX inside a
// SOAP envelope, OFX 1.x), the service's errors, cut-off and malformed replies, and the
// copies of "USDW2" written from it with the copy limit checked first.

#include "online/W2Reply.h"
#include "online/W2Copies.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/online/OnlineTesting.h"

#include <gtest/gtest.h>

namespace {

// The fixture's OFX element inside a SOAP 1.1 reply, as the second service sends it.
std::string InSoapEnvelope(const std::string& ofxReply)
{
    // The 5 is the length of "<OFX>". With the tag at 100 and the last "</OFX>" at 900, the cut
    // starts at 105 and takes 795 characters, ending just before 900. What stood before the tag is
    // dropped, so the envelope's XML declaration is the only one left.
    const size_t ofx = ofxReply.find("<OFX>");
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<soap:Body><doOFXResponse xmlns=\"urn:example:w2\"><OFX xmlns=\"urn:example:ofx\">" +
           ofxReply.substr(ofx + 5, ofxReply.rfind("</OFX>") - ofx - 5) +
           "</OFX></doOFXResponse></soap:Body></soap:Envelope>";
}

// The first W-2 of w2-two.xml as the reader hands it over, shared by the plain, the SOAP and the
// cut-off reply. A failed ASSERT in here leaves this function only; the calling test runs on.
void ExpectFirstW2(const W2Record& w2)
{
    EXPECT_EQ(w2.employerEin, "12-3456789");
    EXPECT_EQ(w2.employerName1, "Smith & Jones Tooling"); // references decoded
    EXPECT_EQ(w2.employerName2, "Division B");
    EXPECT_EQ(w2.employerCity, "Springfield");
    EXPECT_EQ(w2.employeeSsn, "123456789"); // hyphens removed
    EXPECT_EQ(w2.employeeLastName, "Sample");
    EXPECT_EQ(w2.wages, "52000.5"); // trimmed
    // One more than the four entries a copy holds, which is why this W-2 takes two copies in the
    // writing tests below.
    ASSERT_EQ(w2.box12.size(), 5u);
    EXPECT_EQ(w2.box12[1].code, "DD");
    EXPECT_EQ(w2.box12[1].amount, "4500.25");
    EXPECT_EQ(w2.box12[4].code, "E");
    ASSERT_EQ(w2.box14.size(), 1u);
    EXPECT_EQ(w2.box14[0].description, "Union dues");
    EXPECT_EQ(w2.statutory, "1");
    EXPECT_EQ(w2.retirementPlan, "1");
    EXPECT_EQ(w2.sickPay, "0");
    ASSERT_EQ(w2.states.size(), 1u);
    EXPECT_EQ(w2.states[0].employerId, "OH-555");
    EXPECT_EQ(w2.states[0].taxWithheld, "1500");
    ASSERT_EQ(w2.locals.size(), 1u);
    // The wages above read "52000.5" and these "52000.50": amounts stay text and are not brought
    // to one numeric form.
    EXPECT_EQ(w2.locals[0].wages, "52000.50");
}

TEST(W2Reply, ReadsEveryW2OfAnOfxReplyAndTheSameInsideSoap)
{
    const std::string ofx = OnlineFixture("w2-two.xml");
    // One set of expectations for both forms, so the envelope and its namespaces must make no
    // difference to the records.
    for (const std::string& reply : {ofx, InSoapEnvelope(ofx)}) {
        const W2Reply read = ReadW2Reply(reply);
        EXPECT_FALSE(read.serviceError);
        EXPECT_EQ(read.readError, "");
        ASSERT_EQ(read.records.size(), 2u);
        ExpectFirstW2(read.records[0]);
        EXPECT_EQ(read.records[1].employerName1, "Second Employer");
        EXPECT_EQ(read.records[1].statutory, "0");
        // The first W-2 has five entries here, so an empty list shows that nothing is carried over
        // from one record to the next.
        EXPECT_TRUE(read.records[1].box12.empty());
    }
}

TEST(W2Reply, ReadsAnOfx1ReplyWithoutEndTags)
{
    // In OFX 1.x a value may go without its end tag and then runs up to the next tag: NAME1 ends
    // where FEDIDNUMBER starts, and the line break between them is not part of the name. Groups
    // such as EMPLOYER still have their end tags.
    const W2Reply read = ReadW2Reply("OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n"
                                     "<OFX><TAXW2MSGSRSV1><TAXW2TRNRS><TAXW2RS><TAXW2_V200>\r\n"
                                     "<EMPLOYER><NAME1>A &amp; B & Sons\r\n<FEDIDNUMBER>11-1111111</EMPLOYER>\r\n"
                                     "<WAGES>1234.5\r\n<CODES><CODE>D<CODEAMOUNT>10</CODES>\r\n"
                                     "</TAXW2_V200></TAXW2RS></TAXW2TRNRS></TAXW2MSGSRSV1></OFX>\r\n");
    EXPECT_EQ(read.readError, "");
    ASSERT_EQ(read.records.size(), 1u);
    // "&amp;" is decoded, while the bare "&" before "Sons", which strict XML would reject, stays
    // as it is.
    EXPECT_EQ(read.records[0].employerName1, "A & B & Sons");
    // The employer number keeps its hyphen, unlike the employee's number in ExpectFirstW2.
    EXPECT_EQ(read.records[0].employerEin, "11-1111111");
    EXPECT_EQ(read.records[0].wages, "1234.5");
    ASSERT_EQ(read.records[0].box12.size(), 1u);
    EXPECT_EQ(read.records[0].box12[0].amount, "10");
}

TEST(W2Reply, AServiceErrorCodeCarriesTheServicesMessageAndNoW2s)
{
    const std::string w2s = OnlineFixture("w2-two.xml");
    for (const char* code : {"15500", "14600", "2000"}) {
        SCOPED_TRACE(code);
        std::string reply = w2s;
        // The 14 is the length of "<CODE>0</CODE>", so the first status code is swapped whole and
        // the message put in behind it. The fixture must contain that exact text, or replace
        // throws.
        reply.replace(reply.find("<CODE>0</CODE>"), 14,
                      std::string("<CODE>") + code + "</CODE><MESSAGE>Invalid PIN &lt;3 tries left&gt;</MESSAGE>");
        const W2Reply read = ReadW2Reply(reply);
        EXPECT_TRUE(read.serviceError);
        EXPECT_EQ(read.message, "Invalid PIN <3 tries left>");
        // The reply still holds both W-2 blocks behind the error code; they are not handed over.
        EXPECT_TRUE(read.records.empty());
    }
    // Another status code is not an error of the service's.
    EXPECT_FALSE(ReadW2Reply("<OFX><STATUS><CODE>20001</CODE></STATUS></OFX>").serviceError);
}

TEST(W2Reply, ACutOffOrMalformedReplyKeepsTheW2sCompletedBeforeIt)
{
    const std::string w2s = OnlineFixture("w2-two.xml");
    // The cut falls inside the second W-2, after the first block was closed.
    const W2Reply cut = ReadW2Reply(w2s.substr(0, w2s.find("<WAGES>1200")));
    // A read error and usable records can come together, so a caller has to look at readError even
    // when records is not empty.
    EXPECT_NE(cut.readError, "");
    ASSERT_EQ(cut.records.size(), 1u);
    ExpectFirstW2(cut.records[0]);

    // A second block opened before the first is closed keeps the first.
    const W2Reply twice = ReadW2Reply("<OFX><TAXW2_V200><WAGES>1</WAGES><TAXW2_V200><WAGES>2</WAGES>"
                                      "</TAXW2_V200></TAXW2_V200></OFX>");
    // The second opening tag ends the first record, and the surplus end tag at the close adds no
    // third one.
    ASSERT_EQ(twice.records.size(), 2u);
    EXPECT_EQ(twice.records[0].wages, "1");
    EXPECT_EQ(twice.records[1].wages, "2");

    // OFX escaped into a SOAP string holds no W-2 elements.
    const W2Reply escaped = ReadW2Reply("<Envelope><Body><Result>&lt;OFX&gt;&lt;TAXW2_V200&gt;&lt;WAGES&gt;1"
                                        "&lt;/WAGES&gt;&lt;/TAXW2_V200&gt;&lt;/OFX&gt;</Result></Body></Envelope>");
    // The references decode to text inside Result, and that text is not read again as elements.
    EXPECT_TRUE(escaped.records.empty());
    EXPECT_FALSE(escaped.serviceError);
}

TEST(W2Reply, EachGroupKeepsTwelveEntriesAndLaterOnesChangeNothing)
{
    std::string codes = "<CODEAMOUNT>99</CODEAMOUNT>"; // before the first entry: ignored
    for (int i = 1; i <= 14; ++i)
        codes += "<CODE>C" + std::to_string(i) + "</CODE><CODEAMOUNT>" + std::to_string(i) + "</CODEAMOUNT>";
    // C13 and C14 are over the limit of twelve. A stray amount of 7 follows once the group is
    // closed.
    const W2Reply read = ReadW2Reply("<OFX><TAXW2_V200><CODES>" + codes + "</CODES><CODEAMOUNT>7</CODEAMOUNT>" +
                                     "<LOCALITY>Outside</LOCALITY></TAXW2_V200></OFX>");
    ASSERT_EQ(read.records.size(), 1u);
    const W2Record& w2 = read.records[0];
    ASSERT_EQ(w2.box12.size(), 12u);
    EXPECT_EQ(w2.box12[0].amount, "1");
    EXPECT_EQ(w2.box12[11].code, "C12");
    // Still 12: neither the amounts 13 and 14 of the dropped entries nor the stray 7 falls to the
    // last entry kept.
    EXPECT_EQ(w2.box12[11].amount, "12");
    EXPECT_TRUE(w2.locals.empty()); // a locality outside LOCALINFO
    // Twelve entries at four a copy.
    EXPECT_EQ(CopiesNeeded(w2), 3);
}

// The fullest group sets the number, rounded up; the groups are not added together. At the end 4
// states, 5 box-14 entries and 9 localities need 1, 2 and 3 copies, so the answer is 3, where
// their sum of 18 would give 5.
TEST(W2Reply, CopiesNeededHoldsFourEntriesOfEachGroupACopy)
{
    W2Record w2;
    // A W-2 without any entries still takes a copy for its amounts.
    EXPECT_EQ(CopiesNeeded(w2), 1);
    w2.states.resize(4);
    EXPECT_EQ(CopiesNeeded(w2), 1);
    w2.box14.resize(5);
    EXPECT_EQ(CopiesNeeded(w2), 2);
    w2.locals.resize(9);
    EXPECT_EQ(CopiesNeeded(w2), 3);
}

// ---- Writing the copies ----

std::string Text(CFormCopy* copy, const char* field)
{
    return TextOf(FieldOf(copy, field));
}

// The field's value is in whole cents, so a box-12 amount of 4500.25 comes back as 450025.
int64_t Money(CFormCopy* copy, const char* field)
{
    return FieldOf(copy, field)->GetMoney();
}

TEST(W2Copies, EachW2BecomesTheCopiesItsEntriesNeed)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* forms = loaded.Federal();
    const W2Reply read = ReadW2Reply(OnlineFixture("w2-two.xml"));
    ASSERT_EQ(WriteAllW2Forms(*forms, read.records), W2WriteResult::Written);
    const WORD w2Form = forms->FindForm("USDW2");
    // Two copies for the first W-2 with its five box-12 codes, and one for the second.
    ASSERT_EQ(forms->GetCopyCount(w2Form), 3);

    CFormCopy* first = CopyOf(forms, "USDW2", 1);
    // The two name lines of the record are joined with a space.
    EXPECT_EQ(Text(first, "EmpName"), "Smith & Jones Tooling Division B");
    // The record holds the bare digits 123456789; the field gives them with hyphens.
    EXPECT_EQ(Text(first, "ImportSSN"), "123-45-6789");
    EXPECT_EQ(Money(first, "wages"), 5200050); // "52000.5" is $52,000.50
    EXPECT_EQ(Money(first, "Other2"), 450025);
    EXPECT_EQ(Text(first, "Code4"), "W");
    EXPECT_EQ(FieldOf(first, "Stat")->GetCheck(), 1);
    EXPECT_EQ(FieldOf(first, "SickPay")->GetCheck(), 0);
    EXPECT_EQ(Text(first, "St1"), "OH");
    EXPECT_EQ(Money(first, "LocWH1"), 90000);
    EXPECT_TRUE(first->TestFlag(COPY_EDITMARK));

    // The fifth box-12 code goes on a second copy of the same W-2, without the amounts.
    CFormCopy* second = CopyOf(forms, "USDW2", 2);
    EXPECT_EQ(Text(second, "Code1"), "E");
    EXPECT_EQ(Money(second, "Other1"), 25000);
    // Wages repeated here would count twice in a total over the copies.
    EXPECT_EQ(Money(second, "wages"), 0);
    // The employer number is repeated, so the further copy can still be matched to its W-2.
    EXPECT_EQ(Text(second, "EIN"), "12-3456789");

    EXPECT_EQ(Text(CopyOf(forms, "USDW2", 3), "EmpName"), "Second Employer");
}

TEST(W2Copies, TheCopyLimitIsCheckedBeforeAnyCopyIsWritten)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* forms = loaded.Federal();
    const WORD w2Form = forms->FindForm("USDW2");
    const int max = forms->GetMaxCopies(w2Form);
    // Room for two copies; the reply needs three.
    while (forms->GetCopyCount(w2Form) < max - 2)
        ASSERT_NE(NewCopy(forms, "USDW2"), nullptr);
    const W2Reply read = ReadW2Reply(OnlineFixture("w2-two.xml"));
    // The reply needs 2 + 1 copies. The first W-2 alone would fit, yet it is not written either,
    // so a refused reply leaves no part of itself behind.
    EXPECT_EQ(WriteAllW2Forms(*forms, read.records), W2WriteResult::CopyLimit);
    EXPECT_EQ(forms->GetCopyCount(w2Form), max - 2);
    // Two copies fit exactly.
    EXPECT_EQ(WriteAllW2Forms(*forms, {read.records[0]}), W2WriteResult::Written);
    EXPECT_EQ(forms->GetCopyCount(w2Form), max);
}

// The W-2s of a reply written before are found again, each with its further copy; a
// replacement writes the new copies before the old go, and goes only through the
// deletion it is given.
TEST(W2Copies, AReplacedW2GoesOnlyOnceItsSuccessorIsWrittenAndOnlyThroughTheDeletionGiven)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* forms = loaded.Federal();
    const WORD w2Form = forms->FindForm("USDW2");
    const W2Reply read = ReadW2Reply(OnlineFixture("w2-two.xml"));
    ASSERT_EQ(WriteAllW2Forms(*forms, read.records), W2WriteResult::Written);
    const auto first = FindSameW2Copies(*forms, read.records[0]);
    // One match, although the W-2 fills two copies: the result has one entry for a W-2, and that
    // entry lists its copies in order.
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(first[0], (std::vector<CFormCopy*>{CopyOf(forms, "USDW2", 1), CopyOf(forms, "USDW2", 2)}));
    ASSERT_EQ(FindSameW2Copies(*forms, read.records[1]).size(), 1u);

    W2Replacements replacements{.copies = {first[0]}, .remove = {}};
    // Copies to replace but no deletion to remove them with: the call refuses before writing, and
    // the count stays at 3.
    EXPECT_EQ(WriteAllW2Forms(*forms, {read.records[0]}, replacements), W2WriteResult::NotWritten);
    EXPECT_EQ(forms->GetCopyCount(w2Form), 3);

    std::vector<int> countsAtRemoval;
    replacements.remove = [&](CFormCopy* copy) {
        // Counted before the copy goes, so the numbers show what had been written by then.
        countsAtRemoval.push_back(forms->GetCopyCount(w2Form));
        forms->DeleteCopy(copy);
    };
    EXPECT_EQ(WriteAllW2Forms(*forms, {read.records[0]}, replacements), W2WriteResult::Written);
    // Three old copies and two new ones make 5 at the first removal, so both new copies were there
    // before an old one went; the second removal finds 4.
    EXPECT_EQ(countsAtRemoval, (std::vector<int>{5, 4}));
    ASSERT_EQ(forms->GetCopyCount(w2Form), 3);
    // With the two old copies gone the others move up: the second employer from place 3 to 1, the
    // replacement to 2 and 3.
    EXPECT_EQ(Text(CopyOf(forms, "USDW2", 1), "EmpName"), "Second Employer");
    EXPECT_EQ(Money(CopyOf(forms, "USDW2", 2), "wages"), 5200050);
}

} // namespace
