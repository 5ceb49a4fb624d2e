#include "DocumentLimits.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <utility>
#include <vector>

namespace vantrel
{
namespace
{
bool isSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Exactly the ASCII characters JUCE's parser takes into a name. Anything it might read
// differently (a non-ASCII letter, say) is refused rather than guessed at.
bool isNameChar (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || c == '_' || c == '-' || c == ':' || c == '.';
}

bool isDigit (char c, bool hex)
{
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// Well-formed UTF-8 in its shortest form. JUCE's own check lets overlong forms through,
// and its decoder then reads bytes that are text to this scan as '<' and '>'.
bool isStrictUtf8 (std::string_view text)
{
    for (std::size_t k = 0; k < text.size();)
    {
        const auto lead = (unsigned char) text[k];
        const auto length = lead < 0x80 ? 1 : lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3 : lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;
        if (length == 0 || text.size() - k < (std::size_t) length)
            return false;

        // The second byte's range rules out overlong forms, UTF-16 surrogates and code points past U+10FFFF.
        const auto second = length > 1 ? (unsigned char) text[k + 1] : 0x80;
        const auto low = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
        const auto high = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
        if (second < low || second > high)
            return false;
        for (auto m = 2; m < length; ++m)
            if (((unsigned char) text[k + (std::size_t) m] & 0xc0) != 0x80)
                return false;
        k += (std::size_t) length;
    }
    return true;
}

// Where an attribute value passes maxValueLength characters, if it does.
struct ValueLength
{
    void add (std::size_t characterStart)
    {
        if (++characters == maxValueLength + 1)
            cutFrom = characterStart;
    }

    int characters = 0;
    std::size_t cutFrom = std::string_view::npos;
};

// The spans of the text to leave out, in order: the ends of the values past maxValueLength.
using Cuts = std::vector<std::pair<std::size_t, std::size_t>>;

// Walks the text the way JUCE's XmlDocument reads it, counting open elements instead of
// recursing, and elements and attributes, and gives up at the first thing JUCE would not read as written: where JUCE
// recovers from an error it carries on parsing from a place this scan would not, and
// could nest deeper there than the scan saw. Given somewhere to put them, it finds the
// cuts too.
class Scanner
{
public:
    Scanner (std::string_view textToScan, LongValues whatOfLongValues, Cuts* cutsFound)
        : text (textToScan), longValues (whatOfLongValues), cuts (cutsFound)
    {
    }

    bool isAcceptable()
    {
        skipSpace();
        if (startsWith ("<?xml") && ! skipPast ("?>"))
            return false;

        // JUCE's parser loops forever on a processing instruction followed by text inside an
        // element, and none belongs anywhere but the declaration.
        if (text.find ("<?", pos) != std::string_view::npos)
            return false;

        if (! skipSpaceAndComments() || ! startsWith ("<"))
            return false;

        int depth = 0;
        do
        {
            if (! openTag (depth) || ! content (depth))
                return false;
        } while (depth > 0);
        return true;
    }

private:
    bool startsWith (std::string_view prefix) const
    {
        return text.size() - pos >= prefix.size() && text.compare (pos, prefix.size(), prefix) == 0;
    }

    // JUCE compares entity names ignoring case.
    bool startsWithIgnoringCase (std::string_view prefix) const
    {
        if (text.size() - pos < prefix.size())
            return false;
        for (std::size_t k = 0; k < prefix.size(); ++k)
            if (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) text[pos + k]) != (juce::juce_wchar) prefix[k])
                return false;
        return true;
    }

    bool at (char c) const { return pos < text.size() && text[pos] == c; }

    bool skipPast (std::string_view end)
    {
        const auto found = text.find (end, pos);
        if (found == std::string_view::npos)
            return false;
        pos = found + end.size();
        return true;
    }

    void skipSpace()
    {
        while (pos < text.size() && isSpace (text[pos]))
            ++pos;
    }

    // As JUCE does, the end of a comment is looked for after its opening "<!--".
    bool skipComment()
    {
        pos += 4;
        return skipPast ("-->");
    }

    bool skipSpaceAndComments()
    {
        for (skipSpace(); startsWith ("<!--"); skipSpace())
            if (! skipComment())
                return false;
        return true;
    }

    bool name()
    {
        const auto start = pos;
        while (pos < text.size() && isNameChar (text[pos]))
            ++pos;
        return pos > start;
    }

    // The forms JUCE reads in full; any other would make it skip or keep text unpredictably.
    bool entity()
    {
        ++pos;
        for (const std::string_view named : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            if (startsWithIgnoringCase (named))
            {
                pos += named.size();
                return true;
            }

        if (! at ('#'))
            return false;
        ++pos;
        const auto hex = at ('x') || at ('X');
        pos += hex ? 1 : 0;
        const auto start = pos;
        while (pos < text.size() && isDigit (text[pos], hex))
            ++pos;
        const auto digits = pos - start;
        if (digits == 0 || digits > (hex ? 8u : 12u) || ! at (';'))
            return false;
        ++pos;
        return true;
    }

    // Each byte that starts a UTF-8 sequence, from `pos` up to `end`.
    void countCharacters (std::size_t end, ValueLength& length) const
    {
        if (cuts == nullptr && longValues == LongValues::accepted)
            return;
        for (auto k = pos; k < end; ++k)
            if (((unsigned char) text[k] & 0xc0) != 0x80)
                length.add (k);
    }

    bool quotedValue()
    {
        if (! at ('"') && ! at ('\''))
            return false;
        const char stops[] { text[pos], '&', 0 };
        ++pos;
        ValueLength length;
        for (;;)
        {
            const auto end = text.find_first_of (stops, pos);
            if (end == std::string_view::npos)
                return false;
            countCharacters (end, length);
            pos = end;
            if (text[pos] != '&')
            {
                if (length.cutFrom != std::string_view::npos && ! isLongValueTaken (length.cutFrom))
                    return false;
                ++pos;
                return true;
            }
            length.add (pos);
            if (! entity())
                return false;
        }
    }

    bool counted()
    {
        return ++nodes <= maxDocumentNodes;
    }

    bool attribute()
    {
        if (! counted() || ! name())
            return false;
        skipSpace();
        if (! at ('='))
            return false;
        ++pos;
        skipSpace();
        return quotedValue();
    }

    // At '<': the name, the attributes and the end of the tag, one level deeper unless it
    // closes itself; either way it is a level of the document.
    bool openTag (int& depth)
    {
        ++pos;
        if (! counted() || ! name())
            return false;
        for (;;)
        {
            skipSpace();
            if (startsWith ("/>"))
            {
                pos += 2;
                return depth < maxDocumentDepth;
            }
            if (at ('>'))
            {
                ++pos;
                return ++depth <= maxDocumentDepth;
            }
            if (! attribute())
                return false;
        }
    }

    // Text, entities, comments and closing tags, up to the next element or the end of the
    // outermost one.
    bool content (int& depth)
    {
        while (depth > 0)
        {
            pos = text.find_first_of ("<&", pos);
            if (pos == std::string_view::npos)
                return false;

            if (at ('&'))
            {
                if (! entity())
                    return false;
            }
            else if (startsWith ("<!--"))
            {
                if (! skipComment())
                    return false;
            }
            else if (startsWith ("</"))
            {
                if (! skipPast (">"))
                    return false;
                --depth;
            }
            else
            {
                return true;
            }
        }
        return true;
    }

    // Where a long value ends at `pos`, so cut or refused.
    bool isLongValueTaken (std::size_t cutFrom) const
    {
        if (cuts != nullptr)
            cuts->emplace_back (cutFrom, pos);
        return longValues == LongValues::accepted;
    }

    const std::string_view text;
    const LongValues longValues;
    Cuts* const cuts;
    std::size_t pos = 0;
    int nodes = 0;
};

// The part of `text` that JUCE reads, after a byte order mark and up to the first zero
// byte; nothing when the whole is empty or past the size limit.
std::string_view readPart (std::string_view text)
{
    if (text.empty() || text.size() > maxDocumentBytes)
        return {};

    if (text.size() >= 3 && juce::CharPointer_UTF8::isByteOrderMark (text.data()))
        text.remove_prefix (3);

    if (const auto* zero = static_cast<const char*> (std::memchr (text.data(), 0, text.size())))
        text = text.substr (0, (std::size_t) (zero - text.data()));
    return text;
}

bool isAcceptable (std::string_view readable, LongValues longValues, Cuts* cuts)
{
    return ! readable.empty() && isStrictUtf8 (readable) && Scanner (readable, longValues, cuts).isAcceptable();
}
} // namespace

bool fitsDocumentLimits (std::string_view text, LongValues longValues)
{
    return isAcceptable (readPart (text), longValues, nullptr);
}

std::string withValuesCut (std::string_view text)
{
    const auto readable = readPart (text);
    Cuts cuts;
    if (! isAcceptable (readable, LongValues::accepted, &cuts))
        return {};

    std::string kept;
    kept.reserve (readable.size());
    std::size_t from = 0;
    for (const auto& [start, end] : cuts)
    {
        kept.append (readable, from, start - from);
        from = end;
    }
    return kept.append (readable, from);
}

bool fitsBase64Limits (std::string_view text, std::size_t maxDecodedBytes)
{
    text = text.substr (0, text.find ('\0'));
    const auto dot = text.find ('.');
    if (dot == 0 || dot == std::string_view::npos)
        return false;

    std::size_t size = 0;
    for (const auto digit : text.substr (0, dot))
    {
        if (! isDigit (digit, false))
            return false;
        size = size * 10 + (std::size_t) (digit - '0');
        if (size > maxDecodedBytes)
            return false;
    }
    return text.size() - dot - 1 <= (size * 8 + 5) / 6;
}
} // namespace vantrel
