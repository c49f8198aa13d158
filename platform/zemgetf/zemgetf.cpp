// zemgetf: copies a file of the administration server to a local file (see ZemGetFile.h).

#include "platform/zemgetf/ZemGetFile.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    platform::zemgetf::Options options;
    QString error;
    if (!platform::zemgetf::ParseArguments(arguments, options, error)) {
        std::fprintf(stderr, "zemgetf: %s\n%s\n", error.toLocal8Bit().constData(),
                     platform::zemgetf::UsageText().toLocal8Bit().constData());
        return platform::zemgetf::ExitUsage;
    }
    // The password comes on standard input, and only from a program that starts this one.
    QString password;
    if (!isatty(STDIN_FILENO)) {
        std::string line;
        std::getline(std::cin, line);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        password = QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
    }
    const int code = platform::zemgetf::CopyServerFile(zemapi::RealZemApi(), options, password, error);
    if (code != platform::zemgetf::ExitOk)
        std::fprintf(stderr, "zemgetf: %s\n", error.toLocal8Bit().constData());
    else if (!options.quiet)
        std::printf("zemgetf: %s copied to %s\n", options.fileName.toLocal8Bit().constData(),
                    options.destination.toLocal8Bit().constData());
    return code;
}
