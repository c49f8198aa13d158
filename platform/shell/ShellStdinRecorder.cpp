// Test helper: records what it was started with into the file named by its first argument:
// its parent's process id, its current folder, its further arguments and all of its
// standard input, each as "<tag> <length> <bytes>\n". Writes the file only after its input
// has ended, and under a temporary name first, so a complete file means a closed input.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

void Field(std::string &out, const char *tag, const std::string &value)
{
    out += tag;
    out += ' ' + std::to_string(value.size()) + ' ' + value + '\n';
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const std::string input((std::istreambuf_iterator<char>(std::cin)),
                            std::istreambuf_iterator<char>());
    std::string record;
    Field(record, "ppid", std::to_string(getppid()));
    char folder[4096] = {};
    Field(record, "cwd", getcwd(folder, sizeof folder) ? folder : "");
    for (int i = 2; i < argc; ++i)
        Field(record, "arg", argv[i]);
    Field(record, "stdin", input);

    const std::string target = argv[1];
    const std::string part = target + ".part";
    std::FILE *file = std::fopen(part.c_str(), "wb");
    if (!file)
        return 3;
    const bool written = std::fwrite(record.data(), 1, record.size(), file) == record.size();
    if (std::fclose(file) != 0 || !written)
        return 4;
    return std::rename(part.c_str(), target.c_str()) == 0 ? 0 : 5;
}
