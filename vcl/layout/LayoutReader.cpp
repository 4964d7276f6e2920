/*
 * Reads the text form of a window layout into a tree of LayoutObject. The Lexer cuts the text into
 * tokens on demand, and the Parser, a recursive descent with one token of lookahead, builds
 * objects, properties and values from them. Both count on the caller's text staying alive, since
 * tokens hold views into it, while the finished tree owns copies. The first mistake in spelling,
 * structure or naming throws a LayoutError with its line, so no partial tree is returned. What a
 * property means, and which kind of value it takes, is not checked here.
 */
#include "vcl/layout/LayoutReader.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

namespace vcl {

LayoutError::LayoutError(int line, const std::wstring& message)
    : Exception(L"line " + std::to_wstring(line) + L": " + message), line_(line)
{
}

namespace {

enum class TokenKind { Identifier, Integer, String, Symbol, EndOfText };

// The current token is replaced as a whole on each advance, so whatever is needed from it must be
// copied or moved out before that.
struct Token {
    TokenKind kind = TokenKind::EndOfText;
    std::wstring_view spelling;  // as written, quotes included
    std::wstring text;           // a string's content
    std::int64_t integer = 0;
    int line = 1;
};

bool IsLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_';
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool IsIdentifierChar(wchar_t c)
{
    return IsLetter(c) || IsDigit(c);
}

std::wstring Quoted(std::wstring_view text)
{
    return L"'" + std::wstring(text) + L"'";
}

std::wstring DescribeCharacter(wchar_t c)
{
    if (c >= 0x20 && c != 0x7F)
        return Quoted(std::wstring_view(&c, 1));
    // Room for "U+", four hexadecimal digits and the terminator: wchar_t has 16 bits on Windows,
    // so no code is longer.
    wchar_t code[8];
    std::swprintf(code, std::size(code), L"U+%04X", static_cast<unsigned>(c));
    return code;
}

class Lexer {
public:
    explicit Lexer(std::wstring_view text) : text_(text)
    {
        // A leading byte order mark is no part of the layout and would otherwise be reported as an
        // unexpected character.
        if (text_.starts_with(L'\uFEFF'))
            pos_ = 1;
    }

    Token Next()
    {
        SkipWhitespace();
        if (pos_ == text_.size()) {
            // Reported where the last token stood: a trailing line break should not point past the text.
            Token end;
            end.line = lastTokenLine_;
            return end;
        }
        lastTokenLine_ = line_;
        const wchar_t c = text_[pos_];
        if (IsLetter(c))
            return ReadIdentifier();
        // A minus always starts a number; there is no plus sign, which ends up as an unexpected
        // character below.
        if (IsDigit(c) || c == L'-')
            return ReadInteger();
        if (c == L'\'')
            return ReadString();
        if (std::wstring_view(L":=.,[]()").find(c) != std::wstring_view::npos) {
            ++pos_;
            return MakeToken(TokenKind::Symbol, pos_ - 1, pos_);
        }
        throw LayoutError(line_, L"unexpected character " + DescribeCharacter(c));
    }

private:
    // A comment runs from "//" to the end of its line, so a layout can say why a name or a text is as it is.
    void SkipWhitespace()
    {
        // After a comment the position is set one short of the line break, or of the end of the
        // text, so that the loop's own increment lands on it and the break is still counted in
        // line_.
        for (; pos_ < text_.size(); ++pos_) {
            const wchar_t c = text_[pos_];
            if (c == L'\n')
                ++line_;
            else if (text_.substr(pos_, 2) == L"//")
                pos_ = std::min(text_.find(L'\n', pos_), text_.size()) - 1;
            else if (c != L' ' && c != L'\t' && c != L'\r')
                return;
        }
    }

    // Stamps the current line, which is right for each kind of token because none of them can run
    // across a line break.
    Token MakeToken(TokenKind kind, std::size_t begin, std::size_t end) const
    {
        Token token;
        token.kind = kind;
        token.spelling = text_.substr(begin, end - begin);
        token.line = line_;
        return token;
    }

    std::size_t SkipIdentifierChars(std::size_t from) const
    {
        while (from < text_.size() && IsIdentifierChar(text_[from]))
            ++from;
        return from;
    }

    Token ReadIdentifier()
    {
        const std::size_t begin = pos_;
        pos_ = SkipIdentifierChars(pos_);
        return MakeToken(TokenKind::Identifier, begin, pos_);
    }

    // Takes letters glued to the digits into the token, so "12px" is one bad number rather than a number
    // followed by a property name.
    Token ReadInteger()
    {
        const std::size_t begin = pos_;
        const bool negative = text_[pos_] == L'-';
        pos_ = SkipIdentifierChars(negative ? pos_ + 1 : pos_);
        Token token = MakeToken(TokenKind::Integer, begin, pos_);
        const std::wstring_view digits = token.spelling.substr(negative ? 1 : 0);
        if (digits.empty() || !std::ranges::all_of(digits, IsDigit))
            throw LayoutError(line_, Quoted(token.spelling) + L" is not a valid integer");

        // A negative number may be one larger in magnitude: "-2147483648" passes, "2147483648"
        // does not. Checking after each digit stops a long run of digits well before 64 bits could
        // overflow.
        const std::int64_t limit = negative ? std::int64_t{INT32_MAX} + 1 : std::int64_t{INT32_MAX};
        for (wchar_t c : digits) {
            token.integer = token.integer * 10 + (c - L'0');
            if (token.integer > limit)
                throw LayoutError(line_, L"integer " + Quoted(token.spelling) + L" is out of range");
        }
        if (negative)
            token.integer = -token.integer;
        return token;
    }

    // Reads a quoted string that must close on its own line. Two quotes in a row stand for one, so
    // 'it''s' has the content it's, while the token's spelling keeps the text as written for error
    // messages.
    Token ReadString()
    {
        const std::size_t begin = pos_;
        std::wstring content;
        for (++pos_;; ++pos_) {
            if (pos_ == text_.size() || text_[pos_] == L'\r' || text_[pos_] == L'\n') {
                const std::wstring_view unterminated = text_.substr(begin, pos_ - begin);
                throw LayoutError(line_, L"unterminated string " + std::wstring(unterminated));
            }
            if (text_[pos_] != L'\'') {
                content += text_[pos_];
            } else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == L'\'') {
                content += L'\'';
                // Steps over the second quote of the pair; the loop's increment then moves on to
                // the next character.
                ++pos_;
            } else {
                break;
            }
        }
        ++pos_;
        Token token = MakeToken(TokenKind::String, begin, pos_);
        token.text = std::move(content);
        return token;
    }

    std::wstring_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int lastTokenLine_ = 1;
};

// token_ is the token not yet consumed. The Read and Expect methods start at it and, unless noted
// otherwise, leave the first token after what they read, so they can be chained without looking
// back.
class Parser {
public:
    // The first token is read here already, so a bad first character throws from the constructor.
    explicit Parser(std::wstring_view text) : lexer_(text) { Advance(); }

    LayoutObject ReadRoot()
    {
        if (token_.kind == TokenKind::EndOfText)
            throw LayoutError(token_.line, L"no object in the layout");
        LayoutObject root = ReadObject();
        // ReadObject has consumed the root's 'end', so anything left, a second root object
        // included, is an error.
        if (token_.kind != TokenKind::EndOfText)
            throw LayoutError(token_.line, L"unexpected " + Describe(token_) + L" after the end of the root object");
        return root;
    }

private:
    void Advance() { token_ = lexer_.Next(); }

    static std::wstring Describe(const Token& token)
    {
        switch (token.kind) {
        case TokenKind::EndOfText:
            return L"end of text";
        // A string's spelling brings its own quotes, so it gets no second pair.
        case TokenKind::String:
            return L"string " + std::wstring(token.spelling);
        default:
            return Quoted(token.spelling);
        }
    }

    [[noreturn]] void ThrowExpected(const std::wstring& expected) const
    {
        throw LayoutError(token_.line, L"expected " + expected + L", found " + Describe(token_));
    }

    bool AtKeyword(std::wstring_view keyword) const
    {
        return token_.kind == TokenKind::Identifier && token_.spelling == keyword;
    }

    bool AtSymbol(wchar_t symbol) const
    {
        return token_.kind == TokenKind::Symbol && token_.spelling.front() == symbol;
    }

    // "object" and "end" are reserved in lower case only and cannot name a component, class or
    // property; without this, a property lacking its value would swallow the 'end' after it.
    bool AtName() const { return token_.kind == TokenKind::Identifier && !AtKeyword(L"object") && !AtKeyword(L"end"); }

    std::wstring ExpectName(const std::wstring& expected)
    {
        if (!AtName())
            ThrowExpected(expected);
        std::wstring name(token_.spelling);
        Advance();
        return name;
    }

    void ExpectSymbol(wchar_t symbol, const std::wstring& after)
    {
        if (!AtSymbol(symbol))
            ThrowExpected(Quoted(std::wstring_view(&symbol, 1)) + L" after " + Quoted(after));
        Advance();
    }

    // Objects are read recursively, so nesting is bounded: a layout of a few tens of kilobytes nested
    // thousands deep would otherwise run the stack out (a 1 MB thread stack holds fewer than 5,000 levels).
    static constexpr int kMaxNesting = 100;

    LayoutObject ReadObject(int depth = 1)
    {
        if (!AtKeyword(L"object"))
            ThrowExpected(L"'object'");
        // The root is at depth 1, so 100 levels are read and the 101st is refused at its 'object'
        // keyword, before any recursion goes further.
        if (depth > kMaxNesting)
            throw LayoutError(token_.line, L"objects are nested more than " + std::to_wstring(kMaxNesting) + L" deep");
        LayoutObject object;
        object.line = token_.line;
        Advance();

        const int nameLine = token_.line;
        object.name = ExpectName(L"a component name after 'object'");
        // Component names are unique across the whole layout, not just among siblings, since the
        // map belongs to the parser. When the name is taken, try_emplace leaves the earlier entry
        // alone and returns it, which gives the line for the message.
        if (const auto [used, added] = componentLines_.try_emplace(object.name, nameLine); !added)
            throw LayoutError(nameLine, L"component name " + Quoted(object.name) + L" is already used on line "
                                            + std::to_wstring(used->second));
        ExpectSymbol(L':', object.name);
        object.className = ExpectName(L"a class name after ':'");

        // Looked up by name rather than searched, so an object with many properties reads in n log n.
        std::map<std::wstring, int> propertyLines;
        for (;;) {
            // Properties and child objects may alternate in any order up to 'end'; each list keeps
            // its own order. 'end' is consumed here, so a parent's loop goes on with the token
            // after its child.
            if (AtKeyword(L"end")) {
                Advance();
                return object;
            }
            if (AtKeyword(L"object"))
                object.children.push_back(ReadObject(depth + 1));
            else if (AtName())
                object.properties.push_back(ReadProperty(propertyLines));
            else if (token_.kind == TokenKind::EndOfText)
                throw LayoutError(token_.line, L"missing 'end' for object " + Quoted(object.name));
            else
                ThrowExpected(L"a property, 'object' or 'end'");
        }
    }

    LayoutProperty ReadProperty(std::map<std::wstring, int>& propertyLines)
    {
        LayoutProperty property;
        property.line = token_.line;
        property.name = ExpectName(L"a property name");
        // The parts are joined into one name, "Font.Name", and duplicates are judged by that:
        // Font.Name and Font.Height can stand side by side in an object, two Font.Name cannot. The
        // same name in another object is no clash, as each object has its own map.
        while (AtSymbol(L'.')) {
            Advance();
            property.name += L'.' + ExpectName(L"a name after '.'");
        }
        if (const auto [same, added] = propertyLines.try_emplace(property.name, property.line); !added)
            throw LayoutError(property.line, L"property " + Quoted(property.name) + L" is already set on line "
                                                 + std::to_wstring(same->second));
        ExpectSymbol(L'=', property.name);
        property.value = ReadValue(property.name);
        return property;
    }

    LayoutValue ReadValue(const std::wstring& propertyName)
    {
        LayoutValue value;
        if (token_.kind == TokenKind::Integer) {
            value.kind = LayoutValue::Kind::Integer;
            value.integer = token_.integer;
        } else if (token_.kind == TokenKind::String) {
            value.kind = LayoutValue::Kind::String;
            // The token may be emptied, because the Advance below replaces it.
            value.text = std::move(token_.text);
        } else if (AtName()) {
            value.kind = LayoutValue::Kind::Identifier;
            // True and False are plain identifiers at this stage; BooleanValue gives them their
            // meaning.
            value.text = token_.spelling;
        } else if (AtSymbol(L'[')) {
            value.kind = LayoutValue::Kind::Set;
            ReadSetMembers(propertyName, value.items);
        } else if (AtSymbol(L'(')) {
            value.kind = LayoutValue::Kind::StringList;
            ReadStringListLines(propertyName, value.items);
        } else {
            ThrowExpected(L"a value for " + Quoted(propertyName));
        }
        // Consumes the single token of a simple value, or the closing bracket that the set and
        // list readers leave in place.
        Advance();
        return value;
    }

    // Leaves the closing ']' as the current token.
    void ReadSetMembers(const std::wstring& propertyName, std::vector<std::wstring>& members)
    {
        Advance();
        if (AtSymbol(L']'))
            return;
        // A name must follow each comma, so "[a, b]" and "[]" are read but "[a,]" is refused.
        for (;;) {
            members.push_back(ExpectName(L"an identifier in the set of " + Quoted(propertyName)));
            if (AtSymbol(L']'))
                return;
            if (!AtSymbol(L','))
                ThrowExpected(L"',' or ']' in the set of " + Quoted(propertyName));
            Advance();
        }
    }

    // Leaves the closing ')' as the current token.
    void ReadStringListLines(const std::wstring& propertyName, std::vector<std::wstring>& lines)
    {
        // The strings follow one another without separators, so a comma between them is an error;
        // "()" gives an empty list.
        for (Advance(); !AtSymbol(L')'); Advance()) {
            if (token_.kind != TokenKind::String)
                ThrowExpected(L"a string or ')' in the list of " + Quoted(propertyName));
            lines.push_back(std::move(token_.text));
        }
    }

    Lexer lexer_;
    Token token_;
    std::map<std::wstring, int> componentLines_;
};

}  // namespace

LayoutObject ReadLayout(std::wstring_view text)
{
    // The temporary parser lives until the tree has been returned.
    return Parser(text).ReadRoot();
}

}  // namespace vcl
