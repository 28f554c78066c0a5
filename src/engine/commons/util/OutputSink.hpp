#pragma once

#include <string>
#include <string_view>

namespace halvenot::engine::commons::util {

/**
 * Where written JSON goes. The writer buffers and hands the sink large pieces; a sink
 * reports a failed write (a full disk) by throwing an IOException.
 */
class OutputSink {
public:
    virtual ~OutputSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

/** Appends to a string. */
class StringOutputSink : public OutputSink {
public:
    explicit StringOutputSink(std::string& target) : target_(target) {}
    void write(std::string_view bytes) override { target_.append(bytes); }

private:
    std::string& target_;
};

/** Forwards to anything with write(std::string_view), such as the AtomicFileWriter of the output files. */
template <class Writer>
class ForwardingOutputSink : public OutputSink {
public:
    explicit ForwardingOutputSink(Writer& writer) : writer_(writer) {}
    void write(std::string_view bytes) override { writer_.write(bytes); }

private:
    Writer& writer_;
};

}  // namespace halvenot::engine::commons::util
