// The character reader and tokenizer of page mark-up, and the mark-up tables.

#include "html/HTMLTokenizer.h"
#include "html/MarkupTables.h"

#include <gtest/gtest.h>

namespace {

struct Tok
{
    int id;
    std::string text;
    bool operator==(const Tok&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Tok& t)
{
    return os << "{" << t.id << ", \"" << t.text << "\"}";
}

class Reader : public CHTMLTokenizer
{
public:
    explicit Reader(const std::string& text) : m_text(text)
    {
        SetInput(m_text.data(), m_text.size());
        NextChar();
    }
    std::vector<Tok> All()
    {
        std::vector<Tok> tokens;
        for (NextToken(); Token() != Token::End; NextToken())
            tokens.push_back({Token(), TokenText()});
        return tokens;
    }
    // The characters as the reader hands them on (comments and line ends resolved).
    std::string Chars()
    {
        std::string out;
        while (CurrentChar() != kEndOfInput) {
            out += static_cast<char>(CurrentChar());
            NextChar();
        }
        return out;
    }

private:
    std::string m_text;
};

std::string TextOf(const std::string& page)
{
    std::string text;
    for (const auto& t : Reader(page).All()) {
        if (t.id == Token::Text)
            text += t.text;
    }
    return text;
}

} // namespace

TEST(MarkupTables, TagsAndAttributesByName)
{
    EXPECT_EQ(LookupTag("TD", false), Token::TD);
    EXPECT_EQ(LookupTag("TD", true), Token::EndTD);
    EXPECT_EQ(LookupTag("LI", true), Token::UnknownTag); // rows without a closer
    EXPECT_EQ(LookupTag("BR", true), Token::UnknownTag);
    EXPECT_EQ(LookupTag("IMG", true), Token::UnknownTag);
    EXPECT_EQ(LookupTag("BLINK", false), Token::UnknownTag);
    EXPECT_EQ(LookupTag("PAGE", false), Token::PAGE);
    EXPECT_EQ(LookupAttribute("VALUE"), Attr::VALUE);
    EXPECT_EQ(LookupAttribute("SELECTED"), Token::SELECTED);
    EXPECT_EQ(LookupAttribute("COLOUR"), Token::UnknownAttribute);
    EXPECT_EQ(LookupAttribute("NOUL"), Attr::NOUL);
    EXPECT_TRUE(KeepsAttributes(Token::TD));
    EXPECT_FALSE(KeepsAttributes(Token::EndTD));
    EXPECT_FALSE(KeepsAttributes(Token::LI));
}

TEST(MarkupTables, EntitiesAreCaseSensitiveAndFollowTheCodePage)
{
    EXPECT_EQ(LookupEntity("amp"), 38);
    EXPECT_EQ(LookupEntity("AMP"), -1);
    EXPECT_EQ(LookupEntity("trade"), 153);
    EXPECT_EQ(LookupEntity("nbsp"), 160);
    EXPECT_EQ(LookupEntity("iquest"), 191);
    EXPECT_EQ(LookupEntity("Eacute"), 201);
    EXPECT_EQ(LookupEntity("eacute"), 233);
    EXPECT_EQ(LookupEntity("Oslash"), 216);
    EXPECT_EQ(LookupEntity("szlig"), 223);
    EXPECT_EQ(LookupEntity("oslash"), 248);
    EXPECT_EQ(LookupEntity("yuml"), 255);
    EXPECT_EQ(LookupEntity(""), -1);
}

TEST(MarkupTables, ParseColor)
{
    struct Row
    {
        const char* text;
        bool ok;
        COLORREF color;
    } rows[] = {
        {"#ff8000", true, 0x000080FF},
        {"ff8000", true, 0x000080FF},
        {"Navy", true, 0x00800000},
        {"nAvY", true, 0x00800000},
        {"white", true, 0x00FFFFFF},
        {"#xyz", false, 0},
        {"", false, 0},
        {"#00f", true, 0x000F0000},
        {"#FF0000", true, 0x000000FF},
        {"x#0000FF", true, 0x00FF0000},
        {"# 12", true, 0x00120000},
    };
    for (const auto& row : rows) {
        COLORREF c = 0xDEADBEEF;
        EXPECT_EQ(ParseColor(row.text, c), row.ok) << row.text;
        EXPECT_EQ(c, row.ok ? row.color : 0xDEADBEEF) << row.text;
    }
}

TEST(MarkupTables, SizeSteps)
{
    EXPECT_EQ(RelativeSizeOfStep(1), 8);
    EXPECT_EQ(RelativeSizeOfStep(5), 18);
    EXPECT_EQ(RelativeSizeOfStep(7), 36);
    EXPECT_EQ(StepOfRelativeSize(24), 6);
    EXPECT_EQ(StepOfRelativeSize(15), 0);
}

TEST(Tokenizer, LineEndsAndTabs)
{
    struct Row
    {
        const char* name;
        std::string in;
        std::string chars;
    } rows[] = {
        {"CR LF", "a\r\nb", "a\rb"},
        {"LF CR", "a\n\rb", "a\rb"},
        {"lone LF", "a\nb", "a\rb"},
        {"lone CR", "a\rb", "a\rb"},
        {"CR CR", "a\r\rb", "a\r\rb"},
        {"LF LF", "a\n\nb", "a\r\rb"},
        {"tab", "a\tb", "a b"},
        {"byte 26 ends",
         "ab\x1A"
         "cd",
         "ab"},
        {"placeholders vanish",
         "a\x02"
         "b\x04"
         "c",
         "abc"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Reader(row.in).Chars(), row.chars) << row.name;
}

TEST(Tokenizer, CommentsAndDeclarations)
{
    struct Row
    {
        const char* name;
        std::string in;
        std::string text;
    } rows[] = {
        {"comment", "a<!-- x -->b", "ab"},
        {"extra dashes", "a<!-- x ---->b", "ab"},
        {"blanks before >", "a<!-- x -- \r\n >b", "ab"},
        {"single dash inside", "a<!-- x - y -- z -->b", "ab"},
        {"doctype", "<!DOCTYPE html>a", "a"},
        {"not a comment", "a<!-x>b", "ab"},
        {"lone < swallows to >", "a < b > c", "a  c"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TextOf(row.in), row.text) << row.name;
}

TEST(Tokenizer, CommentOpenAtEndThrows)
{
    for (const char* page : {"a<!-- never closed", "a<!DOCTYPE", "a<!-- x --\x1A -->"}) {
        try {
            TextOf(page);
            ADD_FAILURE() << page;
        } catch (const CHTMLException& e) {
            EXPECT_STREQ(e.what(), "Open Comment at End of HTML File");
            char small[5];
            e.GetErrorMessage(small, sizeof small);
            EXPECT_STREQ(small, "Open");
        }
    }
}

TEST(Tokenizer, TagsByNameAndHeadingLevel)
{
    Reader r("<td><Td><TD></td><li></li><h3><h><h 7></h2><blink>");
    r.NextToken();
    std::vector<int> ids;
    std::vector<int> levels;
    for (; r.Token() != Token::End; r.NextToken()) {
        ids.push_back(r.Token());
        levels.push_back(r.HeadingLevel());
    }
    EXPECT_EQ(ids, (std::vector<int>{Token::TD, Token::TD, Token::TD, Token::EndTD, Token::LI, Token::UnknownTag,
                                     Token::H, Token::H, Token::H, Token::EndH, Token::UnknownTag}));
    EXPECT_EQ(levels[6], 3);
    EXPECT_EQ(levels[7], 0);
    EXPECT_EQ(levels[8], 0);
    EXPECT_EQ(levels[9], 2);
}

TEST(Tokenizer, Entities)
{
    struct Row
    {
        std::string in;
        std::string text;
    } rows[] = {
        {"&lt;b&gt;", "<b>"},
        {"&#65;", "A"},
        {"&#9;", " "},
        {"&#10;", "\n"},
        {"&#300;", "&#300;"},
        {"&#;", "&#;"},
        {"&#2;&#4;&#26;", "&#2;&#4;&#26;"}, // control codes stay as written
        {"&#0065;", "&#0065;"},             // four digits: no ';' consumed
        {"&nbsp x", "\xA0 x"},
        {"& x", "& x"},
        {"&AMP;", "&AMP;"},
        {"&Eacute;&eacute;", "\xC9\xE9"},
        {"&abcdefgh;", "&abcdefgh;"},
        {"&copy", "\xA9"},
        {"&trade;", "\x99"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TextOf(row.in), row.text) << row.in;
}

TEST(Tokenizer, TextRunsAndStrayCharacters)
{
    const std::string letters(250, 'x');
    auto tokens = Reader(letters).All();
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].text.size(), 100u);
    EXPECT_EQ(tokens[1].text.size(), 100u);
    EXPECT_EQ(tokens[2].text.size(), 50u);

    EXPECT_EQ(Reader("a  \r\n  b").All(), (std::vector<Tok>{{Token::Text, "a b"}}));
    // Bytes above 127 and control bytes written directly are single-character tokens that
    // the builder ignores; so is a lone '>'.
    EXPECT_EQ(Reader("a\xE9"
                     "b>")
                  .All(),
              (std::vector<Tok>{{Token::Text, "a"}, {Token::Char, "\xE9"}, {Token::Text, "b"}, {Token::Char, ">"}}));
}

TEST(Tokenizer, AttributeValues)
{
    struct Row
    {
        std::string tag;
        int id;
        int number;
        std::string text;
    } rows[] = {
        {"<td width=50%>", Attr::WIDTH, 50, "50%"},
        {"<td width=12ab>", Attr::WIDTH, 12, "12AB"},
        {"<td width=\"75%\">", Attr::WIDTH, 75, "75%"},
        {"<img alt=Hello>", Attr::ALT, 0, "Hello"},
        {"<img alt=\"  two words \">", Attr::ALT, 0, "two words"},
        {"<img alt='it&amp;s'>", Attr::ALT, 0, "it&s"},
        {"<img alt=\"a\r\nb\">", Attr::ALT, 0, "ab"},
        {"<table border>", Attr::BORDER, 1, ""},
        {"<table border=0>", Attr::BORDER, 0, "0"},
        {"<font size=+2>", Attr::SIZE, 2, "+2"},
        {"<font size=-1>", Attr::SIZE, -1, "-1"},
        // Numbers are held within the range of their attribute, whatever the page writes.
        {"<td colspan=99999999999>", Attr::COLSPAN, 1000, "99999999999"},
        {"<table cellspacing=2147483647>", Attr::CELLSPACING, 1000, "2147483647"},
        {"<img hspace=-2147483648>", Attr::HSPACE, -1000, "-2147483648"},
        {"<img width=\"2000000000\">", Attr::WIDTH, 10000, "2000000000"},
        {"<font size=+2147483647>", Attr::SIZE, 1000, "+2147483647"},
        {"<ol start=2147483647>", Attr::START, 1000000, "2147483647"},
        {"<td colour=red>", Token::UnknownAttribute, 0, "red"},
        {"<td VaLuE=x>", Attr::VALUE, 0, "x"},
        {"<img alt=\"open to the end", Attr::ALT, 0, "open to the end"},
    };
    for (const auto& row : rows) {
        Reader r(row.tag);
        r.NextToken();
        ASSERT_EQ(r.Attributes().size(), 1u) << row.tag;
        const auto& a = r.Attributes()[0];
        EXPECT_EQ(a.id, row.id) << row.tag;
        EXPECT_EQ(a.number, row.number) << row.tag;
        EXPECT_EQ(a.text, row.text) << row.tag;
    }
}

TEST(Tokenizer, AttributeListBelongsToTheLastTagThatKeepsIt)
{
    Reader r("<td align=center></td valign=top><b class=x><hr size=3>");
    r.NextToken();
    ASSERT_EQ(r.Attributes().size(), 1u);
    r.NextToken(); // a closer never replaces the list
    ASSERT_EQ(r.Attributes().size(), 1u);
    EXPECT_EQ(r.Attributes()[0].id, Attr::ALIGN);
    r.NextToken(); // neither does a tag whose attributes are not kept
    EXPECT_EQ(r.Attributes()[0].id, Attr::ALIGN);
    r.NextToken();
    ASSERT_EQ(r.Attributes().size(), 1u);
    EXPECT_EQ(r.Attributes()[0].id, Attr::SIZE);
    EXPECT_EQ(r.Attributes()[0].number, 3);
}

TEST(Tokenizer, MissingValuesAndOddNames)
{
    Reader r("<input type= checked name=a-b value=>x");
    r.NextToken();
    EXPECT_EQ(r.Token(), Token::INPUT);
    const auto& a = r.Attributes();
    ASSERT_GE(a.size(), 1u);
    // "type= checked": the value is the next word; the rest after an odd character is dropped.
    EXPECT_EQ(a[0].id, Attr::TYPE);
    EXPECT_EQ(a[0].text, "checked");
    r.NextToken();
    EXPECT_EQ(r.Token(), Token::Text);
    EXPECT_EQ(r.TokenText(), "x");
}

TEST(Tokenizer, Scopes)
{
    Reader r("");
    r.OpenScope({Token::EndTD, Token::TR});
    r.OpenScope({Token::TR});
    EXPECT_TRUE(r.IsOpen(Token::TR));
    r.CloseScope({Token::TR});
    EXPECT_TRUE(r.IsOpen(Token::TR));
    r.CloseScope({Token::TR, Token::EndTD, Token::EndTD});
    EXPECT_FALSE(r.IsOpen(Token::TR));
    EXPECT_FALSE(r.IsOpen(Token::EndTD));
    EXPECT_TRUE(CHTMLTokenizer::IsOneOf(Token::OL, {Token::UL, Token::OL}));
}
