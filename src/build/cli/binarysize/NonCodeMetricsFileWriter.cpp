#include "build/cli/binarysize/NonCodeMetricsFileWriter.hpp"

#include "engine/commons/util/JsonUtils.hpp"
#include "lib/commons/filesystem/AtomicFileWriter.hpp"

namespace quorvane::build::cli::binarysize {

using halvenot::engine::commons::util::JsonUtils;

NonCodeMetricsFileWriter::NonCodeMetricsFileWriter(const std::filesystem::path& file)
    : output_(std::make_unique<halvenot::lib::commons::filesystem::AtomicFileWriter>(file)) {}

// Defaulted here, where both member types are complete; the header only forward-declares them, and
// unique_ptr needs the full type to delete.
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

}  // namespace quorvane::build::cli::binarysize
