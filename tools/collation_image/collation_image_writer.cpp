// Build step: compiles the tree's collation rules with this build's ICU and writes the
// image as a C++ array, which the program loads instead of building the rules at start.
// Usage: collation_image_writer <output file>
#include <cstdio>
#include <exception>
#include <fstream>

#include "platform/collation_rules.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    try {
        const std::vector<std::uint8_t> image = CollatorImage(*CollatorFromRules());
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out << "// Written by collation_image_writer at build time; do not edit.\n"
               "#include <cstdint>\n"
               "inline constexpr std::uint8_t kCollationImage[] = {";
        for (std::size_t i = 0; i < image.size(); ++i)
            out << (i % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(image[i]) << ',';
        out << "\n};\n";
        out.close();
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
