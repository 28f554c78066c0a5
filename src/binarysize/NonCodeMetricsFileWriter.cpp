#include "binarysize/NonCodeMetricsFileWriter.hpp"

#include "json/JsonUtils.hpp"
#include "foundation/io/AtomicFileWriter.hpp"

namespace quorvane::binarysize {

using quorvane::json::JsonUtils;

NonCodeMetricsFileWriter::NonCodeMetricsFileWriter(const std::filesystem::path& file)
    : output_(std::make_unique<quorvane::foundation::io::AtomicFileWriter>(file)) {}

NonCodeMetricsFileWriter::~NonCodeMetricsFileWriter() = default;

std::string NonCodeMetricsFileWriter::serialize(const NonCodeMetricsEntry& entry) {
    return JsonUtils::serializeToJSON(entry);
}

void NonCodeMetricsFileWriter::write(const NonCodeMetricsEntry& entry) { writeSerialized(serialize(entry)); }

void NonCodeMetricsFileWriter::writeSerialized(std::string_view element) {
    // The array is written around the elements, so that they can be made elsewhere, one at a time.
    output_->put(empty_ ? '[' : ',');
    empty_ = false;
    output_->write(element);
}

void NonCodeMetricsFileWriter::commit() {
    if (empty_) {
        output_->put('[');
    }
    output_->put(']');
    output_->commit();
}

}  // namespace quorvane::binarysize
