// Throughput of the XML report parsers on generated reports of realistic shape: dotCover
// detailed XML (newer layout, with its two format checks), Clover, Cobertura (class lines
// repeated under methods) and JaCoCo (classes, methods, counters and source-file lines).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>

#include "formats/CoverageReportParserFactory.hpp"
#include "model/CoverageInfoRetriever.hpp"

namespace {

using quorvane::model::CoverageInfoRetriever;
using quorvane::formats::CoverageReportParserFactory;
using quorvane::formats::ECoverageFormat;

// The loop that appends files aims for this size, so every format is measured on a similar amount
// of text.
constexpr std::size_t REPORT_BYTES = 64U << 20;
constexpr int LINES_PER_FILE = 400;

/** A fixed, well-mixed count for line `line` of file `file`: 0 for about a quarter of the lines. */
std::uint32_t countOf(int file, int line) {
    // The value depends on nothing but the two numbers, so files and lines can be generated in any
    // order and a line has the same count in each format.
    std::uint32_t hash = static_cast<std::uint32_t>(file) * 2654435761U ^ static_cast<std::uint32_t>(line) * 40503U;
    hash ^= hash >> 13;
    hash *= 0x5bd1e995U;
    hash ^= hash >> 15;
    // Since 1000 is a multiple of 4, a hash divisible by 1000 is also divisible by 4, so the
    // second case never yields 0: 2006 gives 6, and 2004 gives 0 by the first case. Another
    // modulus could add further zeros.
    return hash % 4 == 0 ? 0 : hash % 1000;
}

/** Appends files by `appendFile(text, file)` until the text reaches the target size. */
std::string generate(const std::string& head, const std::string& tail,
                     const std::function<void(std::string&, int)>& appendFile) {
    std::string text = head;
    // The head counts towards the target, and the text can pass it by one file. The extra megabyte
    // takes up that last file.
    text.reserve(REPORT_BYTES + (1U << 20));
    for (int file = 0; text.size() < REPORT_BYTES; ++file) {
        appendFile(text, file);
    }
    return text + tail;
}

std::string generateDotCover() {
    constexpr int FILES = 4000;
    std::string fileTable = "<FileIndices>";
    // File indexes count from 1, while the files generated further down count from 0.
    for (int file = 1; file <= FILES; ++file) {
        fileTable += "<File Index=\"" + std::to_string(file) + "\" Name=\"C:\\build\\src\\Module" +
                     std::to_string(file % 50) + "\\File" + std::to_string(file) +
                     ".cs\" ChecksumAlgorithm=\"SHA256\" Checksum=\"0A1B2C3D4E5F60718293A4B5C6D7E8F9\" />\n";
    }
    fileTable += "</FileIndices>\n";
    std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root CoveredStatements=\"1\" TotalStatements=\"2\" "
                       "CoveragePercent=\"50\" ReportType=\"DetailedXml\" DotCoverVersion=\"2023.3\">\n" +
                       fileTable;
    return generate(head, "</Root>\n", [](std::string& text, int file) {
        // Maps any file number into the table: 0 gives 1, 3999 gives 4000, and 4000 gives 1 again,
        // so no statement refers to an index the table lacks. FILES is a compile-time constant,
        // which is why the lambda can use it without capturing it.
        std::string index = std::to_string(file % FILES + 1);
        text += "<Assembly Name=\"A\" CoveredStatements=\"1\" TotalStatements=\"2\" CoveragePercent=\"50\"><Type "
                "Name=\"T" + std::to_string(file) + "\" CoveredStatements=\"1\" TotalStatements=\"2\" CoveragePercent=\"50\">\n";
        for (int method = 0; method < LINES_PER_FILE / 10; ++method) {
            text += "<Method Name=\"M" + std::to_string(method) +
                    "():System.Void\" CoveredStatements=\"1\" TotalStatements=\"2\" CoveragePercent=\"50\">\n";
            // Each method has five statements of two lines. Method 3 starts them at 31, 33, 35, 37
            // and 39, and the last ends at 40, so the methods together span all 400 lines.
            for (int line = method * 10 + 1; line <= method * 10 + 10; line += 2) {
                text += "<Statement FileIndex=\"" + index + "\" Line=\"" + std::to_string(line) + "\" Column=\"9\" EndLine=\"" +
                        std::to_string(line + 1) + "\" EndColumn=\"30\" Covered=\"" +
                        (countOf(file, line) == 0 ? "False" : "True") + "\" />\n";
            }
            text += "</Method>\n";
        }
        text += "</Type></Assembly>\n";
    });
}

std::string generateClover() {
    return generate("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<coverage generated=\"1\" clover=\"4.5.2\"><project>\n",
                    "</project></coverage>\n", [](std::string& text, int file) {
                        text += "<file name=\"File" + std::to_string(file) + ".java\" path=\"src/main/java/p" +
                                std::to_string(file % 50) + "/File" + std::to_string(file) + ".java\">\n"
                                "<metrics classes=\"1\" methods=\"40\" statements=\"400\" coveredstatements=\"300\"/>\n";
                        // All 400 lines are listed without gaps, including those with a count of
                        // 0.
                        for (int line = 1; line <= LINES_PER_FILE; ++line) {
                            std::string count = std::to_string(countOf(file, line));
                            // The order of the tests matters: 21 is divisible by 7 but becomes a
                            // method because that is tested first. Every tenth line is a method,
                            // which agrees with the 40 methods in the metrics above.
                            const char* type = line % 10 == 1 ? "method" : line % 7 == 0 ? "cond" : "stmt";
                            text += "<line num=\"" + std::to_string(line) + "\" count=\"" + count + "\" type=\"" + type +
                                    "\"/>\n";
                        }
                        text += "</file>\n";
                    });
}

std::string generateCobertura() {
    return generate("<?xml version=\"1.0\" ?>\n<!DOCTYPE coverage SYSTEM "
                    "'http://cobertura.sourceforge.net/xml/coverage-04.dtd'>\n<coverage line-rate=\"0.75\"><packages>"
                    "<package name=\"p\"><classes>\n",
                    "</classes></package></packages></coverage>\n", [](std::string& text, int file) {
                        // Built once and inserted twice, under the method and under the class, so
                        // both places carry identical records and the parser meets each line two
                        // times.
                        std::string lines;
                        for (int line = 1; line <= LINES_PER_FILE; ++line) {
                            std::uint32_t hits = countOf(file, line);
                            lines += "<line number=\"" + std::to_string(line) + "\" hits=\"" + std::to_string(hits) +
                                     (line % 9 == 0 ? "\" branch=\"true\" condition-coverage=\"50% (1/2)\"/>\n"
                                                    : "\" branch=\"false\"/>\n");
                        }
                        text += "<class name=\"C" + std::to_string(file) + "\" filename=\"src/p" + std::to_string(file % 50) +
                                "/File" + std::to_string(file) + ".c\" line-rate=\"0.75\"><methods><method name=\"all\" "
                                "signature=\"()\"><lines>\n" + lines + "</lines></method></methods><lines>\n" + lines +
                                "</lines></class>\n";
                    });
}

std::string generateJacoco() {
    // Unlike in the other formats, no part of this report contains a line break, so the whole
    // document is one very long line.
    return generate("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><!DOCTYPE report PUBLIC "
                    "\"-//JACOCO//DTD Report 1.1//EN\" \"report.dtd\"><report name=\"bench\">"
                    "<sessioninfo id=\"s\" start=\"1\" dump=\"2\"/>",
                    "</report>", [](std::string& text, int file) {
                        // The class and the source file element must carry the same name, because
                        // that is what links them within the package. Each file gets a package of
                        // its own, so names never collide.
                        std::string name = "File" + std::to_string(file) + ".java";
                        text += "<package name=\"org/bench/p" + std::to_string(file) + "\"><class name=\"org/bench/C" +
                                std::to_string(file) + "\" sourcefilename=\"" + name + "\">";
                        for (int method = 0; method < LINES_PER_FILE / 10; ++method) {
                            text += "<method name=\"m" + std::to_string(method) + "\" desc=\"()V\" line=\"" +
                                    std::to_string(method * 10 + 1) +
                                    "\"><counter type=\"INSTRUCTION\" missed=\"3\" covered=\"7\"/><counter type=\"LINE\" "
                                    "missed=\"1\" covered=\"4\"/><counter type=\"METHOD\" missed=\"0\" covered=\"1\"/></method>";
                        }
                        text += "</class><sourcefile name=\"" + name + "\">";
                        for (int line = 1; line <= LINES_PER_FILE; ++line) {
                            std::uint32_t count = countOf(file, line);
                            // All values come from the one count: 7 gives mi 1, ci 7 and mb 0,
                            // while 10 gives mi 1, ci 10 and mb 1.
                            text += "<line nr=\"" + std::to_string(line) + "\" mi=\"" + std::to_string(count % 3) +
                                    "\" ci=\"" + std::to_string(count) + "\" mb=\"" + std::to_string(count % 5 == 0 ? 1 : 0) +
                                    "\" cb=\"0\"/>";
                        }
                        text += "<counter type=\"INSTRUCTION\" missed=\"30\" covered=\"70\"/><counter type=\"LINE\" "
                                "missed=\"10\" covered=\"40\"/></sourcefile></package>";
                    });
}

void parseRepeatedly(benchmark::State& state, ECoverageFormat format, const std::string& report) {
    // One parser serves all passes and is created outside the timed loop, so it has to be able to
    // parse again after a finished report. Only the retriever is new each time, so that results do
    // not accumulate.
    auto parser = CoverageReportParserFactory::createParser(format);
    for (auto _ : state) {
        CoverageInfoRetriever retriever;
        parser->parseCoverageReport(report, retriever);
        benchmark::DoNotOptimize(retriever.getAllLineCoverage().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(report.size()));
}

void BM_DotCoverDetailedXml(benchmark::State& state) {
    // Generated on the first call and kept until the program ends. When all four benchmarks run,
    // their reports are in memory together, more than 256 MiB in total.
    static const std::string REPORT = generateDotCover();
    parseRepeatedly(state, ECoverageFormat::DOT_COVER, REPORT);
}

void BM_CloverXml(benchmark::State& state) {
    static const std::string REPORT = generateClover();
    parseRepeatedly(state, ECoverageFormat::CLOVER, REPORT);
}

void BM_CoberturaXml(benchmark::State& state) {
    static const std::string REPORT = generateCobertura();
    parseRepeatedly(state, ECoverageFormat::COBERTURA, REPORT);
}

void BM_JacocoXml(benchmark::State& state) {
    // The format passed below must belong to the generator used here, since it alone selects the
    // parser.
    static const std::string REPORT = generateJacoco();
    parseRepeatedly(state, ECoverageFormat::JACOCO, REPORT);
}

}  // namespace

// No iteration count is set, so the library repeats each benchmark until its timing is stable
// enough, and the reports are reused during that search.
BENCHMARK(BM_DotCoverDetailedXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloverXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoberturaXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JacocoXml)->Unit(benchmark::kMillisecond);
