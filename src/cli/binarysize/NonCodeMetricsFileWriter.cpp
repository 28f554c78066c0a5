#include "cli/binarysize/NonCodeMetricsFileWriter.hpp"

#include "foundation/io/AtomicFileWriter.hpp"
#include "json/JsonUtils.hpp"
#include "json/StreamedJsonArray.hpp"

namespace quorvane::cli::binarysize {

void NonCodeMetricsFileWriter::writeNonCodeMetricsToJsonFile(const std::filesystem::path& file, std::size_t count,
                                                             const EntryAt& entryAt) {
    using quorvane::json::JsonWriter;
    quorvane::foundation::io::AtomicFileWriter output(file);
    JsonWriter writer(output);
    const quorvane::json::JsonOptions& options = quorvane::json::JsonUtils::getObjectMapper().getOptions();
    quorvane::json::StreamedJsonArray::write(writer, count,
                                             [&](JsonWriter& batch, std::size_t begin, std::size_t end) {
                                                 for (std::size_t i = begin; i < end; ++i) {
                                                     writeJsonValue(batch, entryAt(i), options,
                                                                    quorvane::foundation::reflect::EValueForm::DEFAULT);
                                                 }
                                             });
    writer.finish();
    output.commit();
}

}  // namespace quorvane::cli::binarysize
