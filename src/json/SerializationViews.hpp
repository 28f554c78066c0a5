#pragma once

namespace quorvane::json {

/** The JSON views; no field of any record is restricted to a view, so the default view writes everything. */
class SerializationViews {
public:
    SerializationViews() = delete;

    /** The view JsonUtils::serializeToJSON writes under. */
    struct DefaultView {};
};

}  // namespace quorvane::json
