#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a document's text must be before JUCE's XML parser may see it. JUCE parses
// recursively, one stack frame per level, and misbehaves on some damaged text, so a
// host blob, a preset file or a settings file that a careless or hostile hand made
// could crash or hang the host. Pure functions, any thread.
namespace vantrel
{
// Our documents are about 1 KB, two levels deep, with a dozen elements and thirty
// attributes. JUCE takes about half a microsecond an element and, keeping every name in
// one sorted pool, longer still for many distinct names, so the count of elements and
// attributes together is held too.
inline constexpr std::size_t maxDocumentBytes = 1024 * 1024;
inline constexpr int maxDocumentDepth = 16;
inline constexpr int maxDocumentNodes = 4096;
// The characters of an attribute value that are read; the rest is cut. JUCE builds a value
// an entity at a time, copying it whole at each, so a long value costs time growing with
// its square. No value of ours comes near it, and a preset name is cut to it too.
inline constexpr int maxValueLength = 1024;

// Whether a value past maxValueLength characters passes: where the text reaches JUCE
// through withValuesCut it can, but a reader that hands JUCE the text as it is refuses it.
enum class LongValues { accepted, refused };

// A host's state blob: JUCE's binary XML header (8 bytes), the text and its closing zero.
inline constexpr std::size_t maxStateBlobBytes = 8 + maxDocumentBytes + 1;

// True when `text` (UTF-8 after an optional byte order mark, ending at its first zero
// byte if it has one) is within the limits above and in the part of XML that JUCE's
// parser reads as written: shortest-form UTF-8, an optional declaration, comments,
// elements with ASCII names, quoted attributes and the predefined and numeric
// entities. Refused: processing instructions after the start, DTDs and CDATA, other
// entities, and whatever JUCE would have to recover from. One pass, constant memory,
// no recursion.
bool fitsDocumentLimits (std::string_view text, LongValues longValues = LongValues::accepted);

// The text JUCE's parser is given: `text` as fitsDocumentLimits reads it, after its byte
// order mark and up to its first zero byte, with every attribute value cut after
// maxValueLength characters (a UTF-8 sequence or an entity is one). Empty when the text is
// not within the limits.
std::string withValuesCut (std::string_view text);

// True when `text` (up to its first zero byte) is base64 as JUCE's MemoryBlock writes it,
// "<size>.<characters>", with a size of at most `maxDecodedBytes` written in decimal
// digits alone and no more characters than that size needs. JUCE's decoder allocates
// whatever the prefix says, reading a sign or an overflowing number as a size of its own.
bool fitsBase64Limits (std::string_view text, std::size_t maxDecodedBytes);
} // namespace vantrel
