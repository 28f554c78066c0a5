#pragma once

#include <algorithm>
#include <iterator>
#include <map>

namespace quorvane::formats::ctc {

/**
 * The lines of one file visit that already have their verdict, held as disjoint runs of
 * consecutive lines. Adding a range reports only the parts of it that were not there yet,
 * at a cost that follows the runs it meets, not the lines it spans: constructs nested
 * deeply, or spanning millions of lines, never walk lines that already have a verdict.
 */
class ProcessedLines {
public:
    ProcessedLines() = default;
    // The remembered run points into this object's own table.
    ProcessedLines(const ProcessedLines&) = delete;
    ProcessedLines& operator=(const ProcessedLines&) = delete;

    /** Adds the line; true when it was not there yet. */
    bool add(int line) {
        // Lines mostly come in ascending order: the run touched last usually decides.
        if (last_ != runs_.end()) {
            if (line >= last_->first && line <= last_->second) {
                return false;
            }
            if (static_cast<long long>(line) == static_cast<long long>(last_->second) + 1) {
                auto following = std::next(last_);
                if (following == runs_.end() || static_cast<long long>(following->first) > static_cast<long long>(line) + 1) {
                    last_->second = line;
                    return true;
                }
            }
        }
        bool added = false;
        addRange(line, line, [&](int, int) { added = true; });
        return added;
    }

    /**
     * Adds the lines first to last (none when last is below first), after calling
     * consume(gapFirst, gapLast) for each maximal run of them that was not there yet, in
     * ascending order.
     */
    template <class Consumer>
    void addRange(int first, int last, Consumer&& consume) {
        if (last < first || (last_ != runs_.end() && first >= last_->first && last <= last_->second)) {
            return;
        }
        auto run = runs_.upper_bound(first);
        if (run != runs_.begin()) {
            auto previous = std::prev(run);
            if (static_cast<long long>(previous->second) + 1 >= first) {
                run = previous;  // overlaps the range or ends right before it
            }
        }
        long long next = first;  // the first line of the range not yet accounted for
        int mergedFirst = first;
        int mergedLast = last;
        // The first run met becomes the merged one, so that a merge allocates nothing.
        Runs::node_type merged;
        while (run != runs_.end() && static_cast<long long>(run->first) <= static_cast<long long>(last) + 1) {
            if (run->first > next) {
                consume(static_cast<int>(next), run->first - 1);
            }
            next = std::max(next, static_cast<long long>(run->second) + 1);
            mergedFirst = std::min(mergedFirst, run->first);
            mergedLast = std::max(mergedLast, run->second);
            if (merged.empty()) {
                merged = runs_.extract(run++);
            } else {
                run = runs_.erase(run);
            }
        }
        if (next <= last) {
            consume(static_cast<int>(next), last);
        }
        if (merged.empty()) {
            last_ = runs_.emplace_hint(run, mergedFirst, mergedLast);
        } else {
            merged.key() = mergedFirst;
            merged.mapped() = mergedLast;
            last_ = runs_.insert(run, std::move(merged));
        }
    }

    void clear() {
        runs_.clear();
        last_ = runs_.end();
    }

private:
    using Runs = std::map<int, int>;

    Runs runs_;  // first line -> last line, disjoint and never adjacent
    Runs::iterator last_ = runs_.end();  // the run added to last, if any
};

}  // namespace quorvane::formats::ctc
