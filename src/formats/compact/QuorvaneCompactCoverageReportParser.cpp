#include "formats/compact/QuorvaneCompactCoverageReportParser.hpp"

#include <exception>
#include <optional>

#include "formats/ReportParserException.hpp"
#include "formats/compact/ParallelCompactReportReader.hpp"
#include "formats/compact/QuorvaneCompactCoverageReport.hpp"
#include "formats/compact/QuorvaneCompactCoverageReportHandler.hpp"
#include "formats/compact/ReportFileJsonSource.hpp"
#include "foundation/io/FileInputStream.hpp"
#include "foundation/io/FileSystemUtils.hpp"
#include "json/JsonCodec.hpp"
#include "json/JsonParser.hpp"
#include "json/JsonSerializationException.hpp"
#include "json/JsonUtils.hpp"

namespace quorvane::formats::compact {

namespace {

using quorvane::json::EValueForm;
using quorvane::json::JsonMapper;
using quorvane::json::JsonParser;
using quorvane::json::JsonReadContext;
using quorvane::json::JsonReadFrame;
using quorvane::json::JsonRecordFrame;
using quorvane::json::JsonRecordLayout;
using quorvane::json::JsonScalar;
using quorvane::json::JsonSerializationException;
using quorvane::json::JsonUtils;
using quorvane::model::CoverageInfoRetriever;
using quorvane::foundation::io::FileSystemUtils;
using quorvane::foundation::io::ETextEncoding;
using Entry = std::optional<QuorvaneCompactCoverageReport::CompactCoverageFileInfo>;

/**
 * A failure of the handler on its way out of the JSON reader, which would otherwise
 * present it as a JSON processing failure; it is no error type of the tool's own, so the
 * reader lets it pass unchanged.
 */
struct HandlerFailure {
    std::exception_ptr failure;
};

/** What the streamed read found besides the entries. */
struct DocumentState {
    bool coverageSeen = false;
    std::size_t nextIndex = 0;
};

/** The "coverage" array: each entry goes to the handler as soon as it is complete. */
class EntriesFrame final : public JsonReadFrame {
public:
    EntriesFrame(JsonReadContext& context, JsonReadFrame* parent, QuorvaneCompactCoverageReportHandler& handler,
                 DocumentState& state)
        : context_(context), parent_(parent), handler_(handler), state_(state) {}

    void value(const JsonScalar& scalar) override {
        apply(quorvane::json::readJsonScalar<Entry>(scalar, context_, EValueForm::DEFAULT));
    }
    void start(bool isObject) override {
        quorvane::json::startJsonChild<Entry>(context_, isObject, EValueForm::DEFAULT, this);
    }
    void acceptChild(void* core) override { apply(quorvane::json::takeJsonChild<Entry>(core)); }
    void end() override {
        state_.coverageSeen = true;
        context_.popAndDeliver(parent_, this);
    }
    void appendPath(std::string& path) const override {
        path += '[';
        path += std::to_string(index_);
        path += ']';
    }

private:
    void apply(Entry&& entry) {
        try {
            handler_.handleEntry(std::move(entry), state_.nextIndex);
        } catch (...) {
            throw HandlerFailure{std::current_exception()};
        }
        ++state_.nextIndex;
        ++index_;
    }

    JsonReadContext& context_;
    JsonReadFrame* parent_;
    QuorvaneCompactCoverageReportHandler& handler_;
    DocumentState& state_;
    std::size_t index_ = 0;
};

/**
 * The document object: read by the report's own record frame, except that a "coverage"
 * array streams its entries into the handler instead of being collected.
 */
class DocumentFrame final : public JsonReadFrame {
public:
    DocumentFrame(JsonReadContext& context, JsonReadFrame* parent, QuorvaneCompactCoverageReportHandler& handler,
                  DocumentState& state)
        : context_(context), record_(context, parent), handler_(handler), state_(state) {}

    void key(std::string_view name) override {
        atCoverage_ = name == COVERAGE_KEY;
        record_.key(name);
    }
    void value(const JsonScalar& scalar) override { record_.value(scalar); }
    void start(bool isObject) override {
        if (atCoverage_ && !isObject) {
            context_.push<EntriesFrame>(context_, this, handler_, state_);
        } else {
            record_.start(isObject);
        }
    }
    void acceptChild(void*) override {
        // Only the entries frame delivers here; the record's own children deliver to it.
    }
    void end() override { record_.end(); }
    void appendPath(std::string& path) const override { record_.appendPath(path); }

private:
    static constexpr std::string_view COVERAGE_KEY =
        JsonRecordLayout<QuorvaneCompactCoverageReport>::KEYS[JsonRecordLayout<QuorvaneCompactCoverageReport>::indexOf(
            "coverage")];

    JsonReadContext& context_;
    JsonRecordFrame<QuorvaneCompactCoverageReport> record_;
    QuorvaneCompactCoverageReportHandler& handler_;
    DocumentState& state_;
    bool atCoverage_ = false;
};

/** The bottom of the read: an object is the document, anything else is read (and refused) as usual. */
class RootFrame final : public JsonReadFrame {
public:
    RootFrame(JsonReadContext& context, QuorvaneCompactCoverageReportHandler& handler, DocumentState& state)
        : context_(context), handler_(handler), state_(state) {}

    void value(const JsonScalar& scalar) override {
        (void)quorvane::json::readJsonScalar<std::optional<QuorvaneCompactCoverageReport>>(
            scalar, context_, EValueForm::DEFAULT);
    }
    void start(bool isObject) override {
        if (isObject) {
            context_.push<DocumentFrame>(context_, this, handler_, state_);
        } else {
            quorvane::json::startJsonChild<QuorvaneCompactCoverageReport>(
                context_, isObject, EValueForm::DEFAULT, this);
        }
    }
    void acceptChild(void*) override {}
    void end() override {}
    void appendPath(std::string&) const override {}
    void restart() override {
        // The read starts over from the first byte: the entries seen so far come again.
        // Applying a prefix of the entries before all of them leaves what applying them
        // once does (unions of line sets, the last probes of each path win).
        state_ = DocumentState();
    }

private:
    JsonReadContext& context_;
    QuorvaneCompactCoverageReportHandler& handler_;
    DocumentState& state_;
};

/**
 * Reads the report from text or a source and applies each entry as soon as it is read,
 * so that a large document is never held whole; only the JSON failures are translated.
 */
template <class Input>
void readAndApply(Input& input, CoverageInfoRetriever& retriever) {
    QuorvaneCompactCoverageReportHandler handler(retriever);
    DocumentState state;
    try {
        JsonUtils::safeConvert([&](const JsonMapper& mapper) {
            JsonReadContext context(mapper.getOptions());
            context.push<RootFrame>(context, handler, state);
            JsonParser::parse(input, context);
            return 0;
        });
    } catch (const HandlerFailure& failure) {
        std::rethrow_exception(failure.failure);
    } catch (const JsonSerializationException& failure) {
        throw ReportParserException::fromCause(failure);
    }
    if (!state.coverageSeen) {
        QuorvaneCompactCoverageReportHandler::refuseMissingCoverage();
    }
}

}  // namespace

void QuorvaneCompactCoverageReportParser::parseCoverageReport(std::string_view reportContent,
                                                              CoverageInfoRetriever& retriever) {
    readAndApply(reportContent, retriever);
}

void QuorvaneCompactCoverageReportParser::parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                                                    CoverageInfoRetriever& retriever) {
    {
        quorvane::foundation::io::FileInputStream stream(report.file());
        auto reader = FileSystemUtils::streamReader(stream, ETextEncoding::UTF_8);
        auto pieces = [&reader](std::string& text) { return reader.read(text); };
        if (quorvane::formats::compact::ParallelCompactReportReader::tryReadAndApply(pieces, retriever)) {
            return;
        }
    }
    quorvane::formats::compact::ReportFileJsonSource source(report.file());
    readAndApply(source, retriever);
}

}  // namespace quorvane::formats::compact
