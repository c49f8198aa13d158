// Test helper that stands in for a started program: writes its arguments and everything it
// read on standard input to the file named by ZEMCOMMON_RECORD_FILE. The record is written to
// a temporary file first and renamed, so a reader never sees half of it.
//   args <n>\n, then per argument: <length>\n<text>\n, then stdin <length>\n<bytes>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

int main(int argc, char **argv)
{
    const char *target = std::getenv("ZEMCOMMON_RECORD_FILE");
    if (!target || !*target)
        return 2;
    std::ostringstream record;
    record << "args " << (argc - 1) << '\n';
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        record << argument.size() << '\n' << argument << '\n';
    }
    const std::string input((std::istreambuf_iterator<char>(std::cin)),
                            std::istreambuf_iterator<char>());
    record << "stdin " << input.size() << '\n' << input;

    const std::string partial = std::string(target) + ".partial";
    FILE *file = std::fopen(partial.c_str(), "wb");
    if (!file)
        return 3;
    const std::string text = record.str();
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written)
        return 3;
    return std::rename(partial.c_str(), target) == 0 ? 0 : 3;
}
