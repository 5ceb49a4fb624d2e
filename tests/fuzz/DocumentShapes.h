#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Documents at the edges of the document limits, built around one the plug-in wrote:
// nested far deeper than any real document, or filled up to a size in one of the ways a
// text can grow. The fuzz seeds, the settings file tests and the benchmark of refused
// and accepted loads share them. Plain string functions, any thread.
namespace vantrel::fuzz
{
// `document` with `inner` just before its last closing tag, that of the root.
inline std::string withInsideRoot (std::string document, const std::string& inner)
{
    return document.insert (document.rfind ("</"), inner);
}

// `document`, which starts with a declaration as ours do, with `attributes` on its root's
// start tag, after the tag name.
inline std::string withOnRootTag (std::string document, const std::string& attributes)
{
    const auto root = document.find ('<', document.find ("?>"));
    return document.insert (document.find_first_of (" />", root), attributes);
}

// `document` with a chain of elements, each inside the one before, inside its root:
// `depth` levels deep, the root's included.
inline std::string nestedTo (const std::string& document, int depth)
{
    std::string chain;
    chain.reserve ((std::size_t) depth * 7);
    for (int level = 1; level < depth; ++level)
        chain += "<P>";
    for (int level = 1; level < depth; ++level)
        chain += "</P>";
    return withInsideRoot (document, chain);
}

// `document`, one the plug-in wrote, with `name` (XML text) in place of its preset name.
inline std::string withPresetName (std::string document, const std::string& name)
{
    const std::string attribute = "uiCurrentPresetName=\"";
    const auto start = document.find (attribute) + attribute.size();
    return document.replace (start, document.find ('"', start) - start, name);
}

// A settings file in JUCE's format whose value `key` holds `depth` elements, each inside
// the one before, escaped as JUCE escapes an attribute: 50,000 levels take 950 KB.
inline std::string settingsWithEscapedNesting (const std::string& key, int depth)
{
    std::string text = "<PROPERTIES><VALUE name=\"" + key + "\" val=\"";
    text.reserve (text.size() + (std::size_t) depth * 19 + 32);
    for (int level = 0; level < depth; ++level)
        text += "&lt;P&gt;";
    for (int level = 0; level < depth; ++level)
        text += "&lt;/P&gt;";
    return text + "\"/></PROPERTIES>";
}

// unit (0), unit (1)... for as long as they fit into `bytes`, then spaces up to it.
inline std::string repeatedTo (std::size_t bytes, const std::function<std::string (int)>& unit)
{
    std::string text;
    text.reserve (bytes);
    for (int k = 0;; ++k)
    {
        const auto next = unit (k);
        if (text.size() + next.size() > bytes)
            break;
        text += next;
    }
    return text.append (bytes - text.size(), ' ');
}

// `document` with a comment inside its root that makes it `size` bytes.
inline std::string paddedWithAComment (const std::string& document, std::size_t size)
{
    return withInsideRoot (document, "<!--" + std::string (size - document.size() - 7, 'x') + "-->");
}

// The ways a document can fill up to the size limit, each grown from `document` to
// exactly `size` bytes (which must leave room for the shape's own markup).
// The distinct names come in falling order: JUCE keeps each name it parses in its string
// pool, a sorted array, so each goes to the front of it.
struct FilledShape
{
    const char* name;
    std::function<std::string (const std::string& document, std::size_t size)> make;
};

inline std::vector<FilledShape> filledShapes()
{
    using Unit = std::function<std::string (int)>;
    const auto inside = [] (Unit unit)
    {
        return [unit] (const std::string& document, std::size_t size) { return withInsideRoot (document, repeatedTo (size - document.size(), unit)); };
    };
    const auto onRootTag = [] (Unit unit)
    {
        return [unit] (const std::string& document, std::size_t size) { return withOnRootTag (document, repeatedTo (size - document.size(), unit)); };
    };

    return {
        { "a-comment", paddedWithAComment },
        { "a-long-value", [] (const std::string& document, std::size_t size)
          { return withOnRootTag (document, " a=\"" + std::string (size - document.size() - 5, 'x') + "\""); } },
        { "a-long-name-of-entities", [] (const std::string& document, std::size_t size)
          { return withPresetName (document, repeatedTo (size - document.size() + std::strlen ("Presets"), [] (int) { return std::string ("&#233;"); })); } },
        { "params", inside ([] (int k) { return "<PARAM id=\"mix\" value=\"" + std::to_string (k % 101) + "\"/>"; }) },
        { "empty-elements", inside ([] (int) { return std::string ("<T/>"); }) },
        { "distinct-tags", inside ([] (int k) { return "<T" + std::to_string (999999 - k) + "/>"; }) },
        { "distinct-attributes", onRootTag ([] (int k) { return " a" + std::to_string (999999 - k) + "=\"0\""; }) },
    };
}
} // namespace vantrel::fuzz
