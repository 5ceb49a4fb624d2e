#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

// Runs a fuzz target once on each file given, or on each file in a folder given, as
// libFuzzer's own main does: the builds without libFuzzer replay the kept inputs this way.
namespace
{
std::vector<std::filesystem::path> inputsOf (const std::filesystem::path& argument)
{
    if (! std::filesystem::is_directory (argument))
        return { argument };

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator (argument))
        if (entry.is_regular_file())
            files.push_back (entry.path());
    return files;
}

std::vector<uint8_t> bytesOf (const std::filesystem::path& file)
{
    std::ifstream stream (file, std::ios::binary);
    return { std::istreambuf_iterator<char> (stream), {} };
}
} // namespace

int main (int argc, char** argv)
{
    LLVMFuzzerInitialize (&argc, &argv);

    size_t count = 0;
    for (int k = 1; k < argc; ++k)
    {
        for (const auto& file : inputsOf (argv[k]))
        {
            std::printf ("Running: %s\n", file.c_str());
            const auto bytes = bytesOf (file);
            LLVMFuzzerTestOneInput (bytes.data(), bytes.size());
            ++count;
        }
    }

    std::printf ("Executed %zu inputs\n", count);
    return count > 0 ? 0 : 1;
}
