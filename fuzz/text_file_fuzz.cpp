// Feeds arbitrary bytes to the line reader and checks its lines against a plain
// model of the rules: the text ends at the first Ctrl-Z, every CR is dropped (a CR
// before LF vanishes with the line end, a lone CR is dropped), LF ends a line and
// the last line needs no line end. Reading at the end gives empty text.

#include "platform/text_file.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string& ScratchPath()
{
    static const std::string path = [] {
        char name[] = "/tmp/text_file_fuzz_XXXXXX";
        int fd = ::mkstemp(name);
        if (fd < 0)
            std::abort();
        ::close(fd);
        std::atexit([] { ::unlink(ScratchPath().c_str()); });
        return std::string(name);
    }();
    return path;
}

std::vector<std::string> ExpectedLines(const std::string& bytes)
{
    std::string text = bytes.substr(0, bytes.find('\x1A'));
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line.push_back(c);
        }
    }
    // Bytes after the last LF form a last line, even when they were only CRs.
    if (!text.empty() && text.back() != '\n')
        lines.push_back(line);
    return lines;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The first byte chooses how often the end is tested between reads, so that
// testing for the end is seen to consume nothing.
std::vector<std::string> ReadAll(const std::string& path, unsigned endTests)
{
    TextFileReader reader(path);
    std::vector<std::string> lines;
    while (!reader.AtEnd()) {
        for (unsigned i = 0; i < endTests; ++i)
            Check(!reader.AtEnd());
        lines.push_back(reader.ReadLine());
    }
    Check(reader.ReadLine().empty());
    Check(reader.AtEnd());
    reader.Close();
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    unsigned endTests = data[0] % 3;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::ofstream(ScratchPath(), std::ios::binary | std::ios::trunc) << bytes;

    std::vector<std::string> lines = ReadAll(ScratchPath(), endTests);
    for (const std::string& line : lines)
        Check(line.find_first_of("\r\n\x1A") == std::string::npos);
    Check(lines == ExpectedLines(bytes));
    return 0;
}
