#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quorvane::tests::support {

/** How a document's text arrives and is cut for the readers that use several threads. */
struct Cutting {
    std::size_t pieceBytes;
    std::size_t batchBytes;
    std::size_t workers;
};

/** Every piece size and batch size must give the same result. */
inline constexpr Cutting CUTTINGS[] = {{1, 1, 1}, {3, 1, 3}, {7, 40, 2}, {1 << 20, 1 << 20, 4}};

/** A text source handing the text over `pieceBytes` at a time; the text must outlive it. */
inline std::function<bool(std::string&)> textInPieces(std::string_view text, std::size_t pieceBytes) {
    auto at = std::make_shared<std::size_t>(0);
    return [text, pieceBytes, at](std::string& target) {
        if (*at >= text.size()) {
            return false;
        }
        target.append(text.substr(*at, pieceBytes));
        *at += pieceBytes;
        return true;
    };
}

}  // namespace quorvane::tests::support
