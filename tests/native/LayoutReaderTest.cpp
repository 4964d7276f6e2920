/*
 * Checks `vcl::ReadLayout` from both sides: the tree it builds from good text, and the line and
 * message of the `LayoutError` it throws for bad text. The `Dump` overloads turn a tree, its
 * values and its line numbers into one text, so a case can state its whole result as a string. The
 * error cases compare the line number, a part of the message and the message's opening. The last
 * two tests use generated text to check the nesting bound and a large number of properties.
 */
#include "vcl/layout/LayoutReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = vcl::LayoutValue::Kind;

// A space goes before an item once something has been written. The brackets make an empty string
// count as written and keep it visible, as in "<x> <>"; set items are joined without brackets.
std::wstring Join(const std::vector<std::wstring>& items, std::wstring_view open, std::wstring_view close)
{
    std::wstring joined;
    for (const std::wstring& item : items)
        joined += (joined.empty() ? L"" : L" ") + std::wstring(open) + item + std::wstring(close);
    return joined;
}

// One line per object and property, "<line> <indent><what>", so a whole tree compares as one text.
std::wstring Dump(const vcl::LayoutValue& value)
{
    // The kind is written before the value, so the integer 1 and the string '1' cannot compare
    // equal, and the angle brackets show where a string begins and ends.
    switch (value.kind) {
    case Kind::Integer:
        return L"integer " + std::to_wstring(value.integer);
    case Kind::String:
        return L"string <" + value.text + L">";
    case Kind::Identifier:
        return L"identifier " + value.text;
    case Kind::Set:
        return L"set [" + Join(value.items, L"", L"") + L"]";
    case Kind::StringList:
        return L"list (" + Join(value.items, L"<", L">") + L")";
    }
    return L"?";
}

// Appends to `out` the object's own line, then its properties, then its children two spaces
// further in. Properties therefore come before children even where the layout has them after, and
// only the line numbers show the order in the text.
void Dump(const vcl::LayoutObject& object, const std::wstring& indent, std::wstring& out)
{
    out += std::to_wstring(object.line) + L" " + indent + object.name + L": " + object.className + L"\n";
    for (const vcl::LayoutProperty& property : object.properties)
        out += std::to_wstring(property.line) + L" " + indent + L"  " + property.name + L" = " + Dump(property.value)
               + L"\n";
    for (const vcl::LayoutObject& child : object.children)
        Dump(child, indent + L"  ", out);
}

std::wstring Dump(const vcl::LayoutObject& root)
{
    std::wstring out;
    Dump(root, L"", out);
    return out;
}

TEST(ReadLayout, BuildsTheTreeInFileOrder)
{
    static const struct {
        const char* what;
        std::wstring_view text;
        std::wstring_view expected;
    } kCases[] = {
        {"a form with nested controls and properties after its children",
         L"object Form1: TForm1\n"
         L"  Caption = 'Vantrel'\n"
         L"  ClientWidth = 339\n"
         L"  Color = clBtnFace\n"
         L"  Font.Height = -11\n"
         L"  Font.Name = 'Tahoma'\n"
         L"  Font.Style = [fsBold, fsItalic]\n"
         L"  object Button1: TButton\n"
         L"    Left = 234\n"
         L"    Caption = 'Start'\n"
         L"    OnClick = Button1Click\n"
         L"  end\n"
         L"  object Panel1: TPanel\n"
         L"    object Memo1: TMemo\n"
         L"      Lines.Strings = (\n"
         L"        'Memo1'\n"
         L"        'It''s')\n"
         L"      WordWrap = True\n"
         L"    end\n"
         L"  end\n"
         L"  Top = 8\n"
         L"end\n",
         L"1 Form1: TForm1\n"
         L"2   Caption = string <Vantrel>\n"
         L"3   ClientWidth = integer 339\n"
         L"4   Color = identifier clBtnFace\n"
         L"5   Font.Height = integer -11\n"
         L"6   Font.Name = string <Tahoma>\n"
         L"7   Font.Style = set [fsBold fsItalic]\n"
         L"21   Top = integer 8\n"
         L"8   Button1: TButton\n"
         L"9     Left = integer 234\n"
         L"10     Caption = string <Start>\n"
         L"11     OnClick = identifier Button1Click\n"
         L"13   Panel1: TPanel\n"
         L"14     Memo1: TMemo\n"
         L"15       Lines.Strings = list (<Memo1> <It's>)\n"
         L"18       WordWrap = identifier True\n"},
        {"CRLF line ends and a byte order mark",
         L"\uFEFFobject A: B\r\n  Left = 1\r\n\r\n  object C: D\r\n  end\r\nend\r\n",
         L"1 A: B\n"
         L"2   Left = integer 1\n"
         L"4   C: D\n"},
        {"all on one line", L"object A:B Left=1 object C:D end end", L"1 A: B\n1   Left = integer 1\n1   C: D\n"},
        {"comments to the end of their lines",
         L"// the first line\nobject A: B // the root\n  // a whole line\n  Left = 1// glued on\n  object C: D\n"
         L"  end\nend // the last, with no line end",
         L"2 A: B\n4   Left = integer 1\n5   C: D\n"},
        {"tokens split across lines", L"object\nA\n:\nB\nFont\n.\nName\n=\n'x'\nend",
         L"1 A: B\n5   Font.Name = string <x>\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Dump(vcl::ReadLayout(c.text)), c.expected);
    }
}

TEST(ReadLayout, ReadsEachKindOfValue)
{
    // Covers the limits of a 32-bit integer, doubled quotes, which stand for one, and characters
    // that would mean something outside a string, such as "//". Empty sets and lists are values
    // too.
    static const struct {
        std::wstring_view value;
        std::wstring_view expected;
    } kCases[] = {
        {L"0", L"integer 0"},
        {L"007", L"integer 7"},
        {L"2147483647", L"integer 2147483647"},
        {L"-2147483648", L"integer -2147483648"},
        {L"''", L"string <>"},
        {L"''''", L"string <'>"},
        {L"'a''b c'", L"string <a'b c>"},
        {L"'\"[(=:'", L"string <\"[(=:>"},
        {L"'a // b'", L"string <a // b>"},
        {L"True", L"identifier True"},
        {L"End", L"identifier End"},  // keywords are lowercase only
        {L"_x1", L"identifier _x1"},
        {L"[]", L"set []"},
        {L"[ a ,\n b ]", L"set [a b]"},
        {L"()", L"list ()"},
        {L"(\n 'x'\n '' )", L"list (<x> <>)"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.value)));
        // The value is set into the smallest object that can hold it, on a line of its own, so one
        // that spans lines is read as well.
        const std::wstring text = L"object A: B\n  P = " + std::wstring(c.value) + L"\nend\n";
        const vcl::LayoutObject root = vcl::ReadLayout(text);
        // Must stop the test when it fails, since the next line takes the first property.
        ASSERT_EQ(root.properties.size(), 1u);
        EXPECT_EQ(Dump(root.properties[0].value), c.expected);
    }
}

TEST(ReadLayout, ReportsTheLineAndWhatIsWrong)
{
    static const struct {
        std::wstring_view text;
        int line;
        std::wstring_view message;
    } kCases[] = {
        {L"", 1, L"no object in the layout"},
        {L" \r\n\n\t", 1, L"no object in the layout"},
        {L"// nothing else\n", 1, L"no object in the layout"},
        {L"object A: B\n  Left = 1 / 2\nend", 2, L"unexpected character '/'"},
        {L"Form1: TForm1\nend", 1, L"expected 'object', found 'Form1'"},
        {L"Object A: B\nend", 1, L"expected 'object', found 'Object'"},
        {L"object : B\nend", 1, L"expected a component name after 'object', found ':'"},
        {L"object A B\nend", 1, L"expected ':' after 'A', found 'B'"},
        {L"object A:\nend", 2, L"expected a class name after ':', found 'end'"},
        {L"object A: B\r\n  Left = 1\r\n  Top = ?\r\nend", 3, L"unexpected character '?'"},
        {L"object A: B\n  Left = 1\x01\nend", 2, L"unexpected character U+0001"},
        {L"object A: B\n  Caption = 'abc\n  Left = 1\nend", 2, L"unterminated string 'abc"},
        {L"object A: B\n  Caption = 'abc", 2, L"unterminated string 'abc"},
        {L"object A: B\n  Caption 'x'\nend", 2, L"expected '=' after 'Caption', found string 'x'"},
        {L"object A: B\n  Font. = 1\nend", 2, L"expected a name after '.', found '='"},
        {L"object A: B\n  = 1\nend", 2, L"expected a property, 'object' or 'end', found '='"},
        {L"object A: B\n  Caption =\nend", 3, L"expected a value for 'Caption', found 'end'"},
        {L"object A: B\n  S = [x y]\nend", 2, L"expected ',' or ']' in the set of 'S', found 'y'"},
        {L"object A: B\n  S = [x,]\nend", 2, L"expected an identifier in the set of 'S', found ']'"},
        {L"object A: B\n  L = (\n  'a'\n  b)\nend", 4, L"expected a string or ')' in the list of 'L', found 'b'"},
        {L"object A: B\n  L = ('a'\nend", 3, L"expected a string or ')' in the list of 'L', found 'end'"},
        {L"object A: B\n  Left = 1\n", 2, L"missing 'end' for object 'A'"},
        {L"object A: B\n  object C: D\nend\n\n", 3, L"missing 'end' for object 'A'"},
        {L"object A: B\nend\nend", 3, L"unexpected 'end' after the end of the root object"},
        {L"object A: B\nend\nobject C: D\nend", 3, L"unexpected 'object' after the end of the root object"},
        {L"object A: B\n  Left = 2147483648\nend", 2, L"integer '2147483648' is out of range"},
        {L"object A: B\n  Left = -2147483649\nend", 2, L"integer '-2147483649' is out of range"},
        {L"object A: B\n  Left = 99999999999999999999999\nend", 2, L"is out of range"},
        {L"object A: B\n  Left = 12px\nend", 2, L"'12px' is not a valid integer"},
        {L"object A: B\n  Left = - 1\nend", 2, L"'-' is not a valid integer"},
        {L"object A: B\n  Left = 1\n  Top = 2\n  Left = 3\nend", 4, L"property 'Left' is already set on line 2"},
        {L"object A: B\n  object C: D\n    object X: E\n    end\n  end\n  object F: G\n    object X: H\n"
         L"    end\n  end\nend",
         7, L"component name 'X' is already used on line 3"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        try {
            vcl::ReadLayout(c.text);
            // Reached only when nothing was thrown. It records a failure without leaving the test,
            // so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const vcl::LayoutError& e) {
            EXPECT_EQ(e.Line(), c.line);
            // `message` may be just a part of the text, as with "is out of range" for a very long
            // number, so it is searched for.
            EXPECT_NE(e.Message().find(c.message), std::wstring::npos) << e.what();
            // Searching backwards from position 0 can match only at the start, so this requires
            // the message to open with its line number.
            EXPECT_EQ(e.Message().rfind(L"line " + std::to_wstring(c.line) + L": ", 0), 0u) << e.what();
        }
    }
}

// Objects nested `depth` deep, one per line, then their ends.
std::wstring Nested(int depth)
{
    std::wstring text;
    for (int i = 1; i <= depth; ++i)
        text += L"object A" + std::to_wstring(i) + L": B\n";
    for (int i = 1; i <= depth; ++i)
        text += L"end\n";
    return text;
}

TEST(ReadLayout, BoundsTheNesting)
{
    static const struct {
        const char* what;
        int depth;
        bool accepted;
    } kCases[] = {
        {"the deepest nesting read", 100, true},
        {"one level more", 101, false},
        {"regression: 5,000 levels (80 KB of text) ran a 1 MB stack out and crashed", 5000, false},
        {"regression: 100,000 levels ran an 8 MB stack out", 100000, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        if (c.accepted) {
            const vcl::LayoutObject root = vcl::ReadLayout(Nested(c.depth));
            // The root counts as 1, and each step to a first child adds 1. As every object here
            // has at most one child, this is the full depth.
            int depth = 1;
            for (const vcl::LayoutObject* object = &root; !object->children.empty(); object = &object->children[0])
                ++depth;
            EXPECT_EQ(depth, c.depth);
            continue;
        }
        try {
            vcl::ReadLayout(Nested(c.depth));
            ADD_FAILURE() << "no error";
        } catch (const vcl::LayoutError& e) {
            // The same line for 101 levels as for 100,000: the reader has to give up at the first
            // object that is too deep, not after going down through the rest.
            EXPECT_EQ(e.Line(), 101);
            EXPECT_EQ(e.Message(), L"line 101: objects are nested more than 100 deep");
        }
    }
}

TEST(ReadLayout, FindsAPropertySetTwiceAmongMany)
{
    // Regression: each property was compared with every one before it, so 40,000 of them took 8 s to read.
    std::wstring text = L"object A: B\n";
    for (int i = 0; i < 40000; ++i)
        text += L"  P" + std::to_wstring(i) + L" = 1\n";
    EXPECT_EQ(vcl::ReadLayout(text + L"end\n").properties.size(), 40000u);
    try {
        vcl::ReadLayout(text + L"  P0 = 2\nend\n");
        ADD_FAILURE() << "no error";
    } catch (const vcl::LayoutError& e) {
        EXPECT_EQ(e.Message(), L"line 40002: property 'P0' is already set on line 2");
    }
}

}  // namespace
