/*
 * Streams metric entries into one JSON array that stays open between calls: the constructor starts
 * it, write adds an element, and commit closes it. All writes must come before commit.
 */
#include "build/cli/binarysize/NonCodeMetricsFileWriter.hpp"

#include "engine/commons/util/JsonUtils.hpp"
#include "engine/commons/util/JsonWriter.hpp"
#include "lib/commons/filesystem/AtomicFileWriter.hpp"

namespace quorvane::build::cli::binarysize {

using halvenot::engine::commons::util::JsonUtils;

NonCodeMetricsFileWriter::NonCodeMetricsFileWriter(const std::filesystem::path& file)
    : output_(std::make_unique<halvenot::lib::commons::filesystem::AtomicFileWriter>(file)),
      json_(std::make_unique<halvenot::engine::commons::util::JsonWriter>(*output_)) {
    json_->startArray();
}

// Defaulted here, where both member types are complete; the header only forward-declares them, and
// unique_ptr needs the full type to delete.
NonCodeMetricsFileWriter::~NonCodeMetricsFileWriter() = default;

void NonCodeMetricsFileWriter::write(const NonCodeMetricsEntry& entry) {
    // The shared mapper's conventions, one element at a time, so the list is never held whole.
    halvenot::engine::commons::util::writeJsonValue(*json_, entry, JsonUtils::getObjectMapper().getOptions(),
                                                    halvenot::lib::commons::reflect::EValueForm::DEFAULT);
}

void NonCodeMetricsFileWriter::commit() {
    // The array must be closed before the output is committed, or the file would appear with
    // unfinished JSON.
    json_->endArray();
    json_->finish();
    output_->commit();
}

}  // namespace quorvane::build::cli::binarysize
