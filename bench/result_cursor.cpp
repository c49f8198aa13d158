// Reading a large reply through the Result cursor, next to QString::split of the same text.
// Prints MB/s of both and their ratio per reply size; a cursor that copies the rest of the text
// per call would fall behind quadratically between the 1 MB and the 10 MB reply.

#include "objects/session/Result.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <cstdio>
#include <map>

namespace {

using zemobjects::Result;

// Short tab-separated lines, as list replies carry them.
QString MakeReply(qsizetype megabytes)
{
    // QString stores two bytes per character, so 1 MB of reply is 524,288 characters.
    const qsizetype targetCharacters = megabytes * 1024 * 1024 / 2; // UTF-16
    QString text;
    // The loop may overshoot the target by part of a row. Rows are 36 to 40 characters long, so
    // the 64 spare ones keep the text from being reallocated at the end.
    text.reserve(targetCharacters + 64);
    for (int row = 0; text.size() < targetCharacters; ++row)
        text += QStringLiteral("DB%1\t/opt/db/%1\t7.6.00.12\tFAST\tONLINE\n").arg(row % 1000);
    return text;
}

const QString &Reply(qsizetype megabytes)
{
    // Replies are built on first use and kept, so building them stays outside the timed loops.
    // References into a std::map survive later insertions, which lets callers hold the returned
    // one while another size is added.
    static std::map<qsizetype, QString> replies;
    auto found = replies.find(megabytes);
    if (found == replies.end())
        found = replies.emplace(megabytes, MakeReply(megabytes)).first;
    return found->second;
}

// MB of reply text (two bytes per character) read per second.
void Report(benchmark::State &state, qsizetype megabytes)
{
    const double bytes = double(Reply(megabytes).size()) * 2;
    // The value passed is the bytes of one reply; the flag makes the library multiply it by the
    // iteration count and divide by the time. ReportRuns finds the counter by this exact name.
    state.counters["MB/s"] = benchmark::Counter(bytes / (1024.0 * 1024.0),
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ResultGetLine(benchmark::State &state)
{
    const qsizetype megabytes = state.range(0);
    const QString &reply = Reply(megabytes);
    for (auto _ : state) {
        // Reading uses up the cursor, so every iteration starts with a new Result, and the cost of
        // SetData is part of the measured time.
        Result result;
        result.SetData(reply);
        qsizetype lines = 0;
        while (!result.EndOfData()) {
            benchmark::DoNotOptimize(result.GetLine());
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    Report(state, megabytes);
}

void BM_ResultGetField1(benchmark::State &state)
{
    const qsizetype megabytes = state.range(0);
    const QString &reply = Reply(megabytes);
    const QString tab = QStringLiteral("\t");
    for (auto _ : state) {
        Result result;
        result.SetData(reply);
        while (!result.EndOfData()) {
            // Five calls match the five tab-separated fields MakeReply puts in a row; a change to
            // the row layout needs the same change here.
            for (int field = 0; field < 5; ++field)
                benchmark::DoNotOptimize(result.GetField1(tab));
            result.NextLine();
        }
    }
    Report(state, megabytes);
}

void BM_QStringSplit(benchmark::State &state)
{
    const qsizetype megabytes = state.range(0);
    const QString &reply = Reply(megabytes);
    for (auto _ : state) {
        // The split side does the full work, lines and then fields, and both GetLine and GetField1
        // are compared with it. As the reply ends in a line feed, the list has one empty last
        // entry.
        const QStringList lines = reply.split(u'\n');
        for (const QString &line : lines)
            benchmark::DoNotOptimize(line.split(u'\t'));
    }
    Report(state, megabytes);
}

// The arguments are megabytes. Finalize looks up these function names and the sizes 1 and 10
// literally, so renaming a benchmark or changing a size must be repeated there.
BENCHMARK(BM_ResultGetLine)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultGetField1)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QStringSplit)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Collects the rates of the runs and prints the side-by-side summary at the end.
class SummaryReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            const std::string kind = name.substr(0, slash);
            // A name such as "BM_ResultGetLine/10" gives the kind before the slash and 10 after
            // it; stoll stops at the first character that is not a digit, so a further suffix does
            // no harm.
            const qsizetype megabytes = std::stoll(name.substr(slash + 1));
            const auto rate = run.counters.find("MB/s");
            if (rate != run.counters.end())
                m_rates[kind][megabytes] = rate->second.value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-22s %12s %12s %12s\n", "reply", "GetLine", "GetField1", "split");
        for (const qsizetype megabytes : {qsizetype(1), qsizetype(10)}) {
            // Indexing the map yields 0 for a benchmark that was filtered out on the command line,
            // which is why the divisions below test for a positive divisor.
            const double line = m_rates["BM_ResultGetLine"][megabytes];
            const double field = m_rates["BM_ResultGetField1"][megabytes];
            const double split = m_rates["BM_QStringSplit"][megabytes];
            std::printf("%4lld MB  MB/s        %12.1f %12.1f %12.1f\n", (long long)megabytes, line,
                        field, split);
            std::printf("%4lld MB  ratio/split  %12.2f %12.2f %12.2f\n", (long long)megabytes,
                        split > 0 ? line / split : 0.0, split > 0 ? field / split : 0.0, 1.0);
        }
        // Ten times the text in ten times the time leaves MB/s unchanged, a quotient of 1.
        // Quadratic cost would take a hundred times as long, so the rate would drop to a tenth.
        const double growthLine = m_rates["BM_ResultGetLine"][1] > 0
                                      ? m_rates["BM_ResultGetLine"][10] / m_rates["BM_ResultGetLine"][1]
                                      : 0.0;
        const double growthField = m_rates["BM_ResultGetField1"][1] > 0
                                       ? m_rates["BM_ResultGetField1"][10]
                                             / m_rates["BM_ResultGetField1"][1]
                                       : 0.0;
        std::printf("rate at 10 MB / rate at 1 MB: GetLine %.2f, GetField1 %.2f "
                    "(about 1 = linear; 0.1 = quadratic)\n",
                    growthLine, growthField);
    }

private:
    std::map<std::string, std::map<qsizetype, double>> m_rates;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    // The reporter is handed over here so that its Finalize runs after the last benchmark, when
    // both sizes have been collected.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
