#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace vantrel::testing
{
// A host blob as JUCE's copyXmlToBinary lays it out (the magic, the text's length, the
// text and a zero byte), made from the bytes so that the text can be anything: an
// XmlElement nested 100,000 deep would overflow the stack in its own destructor.
inline juce::MemoryBlock rawBlobOf (const std::string& text)
{
    juce::MemoryOutputStream blob;
    blob.writeInt (0x21324356);
    blob.writeInt ((int) text.size());
    blob.write (text.data(), text.size());
    blob.writeByte (0);
    return blob.getMemoryBlock();
}
} // namespace vantrel::testing
