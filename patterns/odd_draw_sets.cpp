#include "odd_draw_sets.h"

#include "model/memory_budget.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace lorimel {

namespace {

using Word = std::uint64_t;
constexpr std::size_t wordBits = 64;
// The bytes that write() copies at a time: 32 links of one byte, 8 of four.
constexpr std::size_t blockBytes = 32;
// The bytes by which the list's block is made ready for writing at a time.
constexpr std::size_t extendBytes = 64 * 1024;

// Lists the bases of the column vectors over GF(2) in ascending lexicographic order of their
// links. Links are visited in ascending order; at every step the search either takes the next
// candidate link or, when the links after it still span what is left, passes over it. Taking a
// link contracts the space by it: the later candidates are reduced modulo its vector and those
// that become zero (dependent on the links taken) are dropped. Every node visited therefore
// leads to at least one basis, and the work is spent on the bases it lists.
//
// FixedWords, when not 0, is the number of words of a vector known at compile time, so that the
// common case of up to 64 rows runs on single words. Link is the type that the PatternList made
// holds its links in.
template <std::size_t FixedWords, typename Link> class BasisSearch {
    // Links that write() copies at a time.
    static constexpr std::size_t block = blockBytes / sizeof(Link);

public:
    explicit BasisSearch(const std::vector<RowLinkList>& rows)
        : rank_(rows.size()),
          words_(FixedWords != 0 ? FixedWords : (rows.size() + wordBits - 1) / wordBits) {
        for (const RowLinkList& row : rows)
            links_.insert(links_.end(), row.begin(), row.end());
        std::sort(links_.begin(), links_.end());
        links_.erase(std::unique(links_.begin(), links_.end()), links_.end());

        // Column vector of each link: bit r is how often it stands in row r, mod 2.
        std::vector<Word> columns(links_.size() * words_, 0);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::int32_t link : rows[r]) {
                const auto column = static_cast<std::size_t>(
                    std::lower_bound(links_.begin(), links_.end(), link) - links_.begin());
                columns[column * words_ + r / wordBits] ^= Word{1} << (r % wordBits);
            }
        }

        levels_.resize(rank_);
        for (Level& level : levels_) {
            level.links.resize(links_.size());
            level.vectors.resize(links_.size() * words_);
        }
        Level& root = levels_.front();
        for (std::size_t column = 0; column < links_.size(); ++column)
            push(root, static_cast<std::uint32_t>(column), &columns[column * words_]);
        pivots_.resize(rank_);
        pivotMasks_.resize(rank_);
        basis_.resize(rank_ * words_);
        chosen_.resize(rank_ + block);
        // What one pattern of the result costs: its links in the list's block.
        mostPatterns_ = memoryBudgetBytes() / (rank_ * sizeof(Link));
    }

    std::size_t count() {
        if (levels_.front().count < rank_)
            return 0;
        counting_ = true;
        explore(0);
        return count_;
    }

    // `expected`: the number of sets, where the caller knows it.
    PatternList run(std::optional<long double> expected) {
        if (levels_.front().count < rank_)
            return {};
        // The list is allocated once at its final size: growing it step by step would touch
        // twice the memory, which costs more than the search. Without an estimate a first
        // search only counts.
        std::size_t patterns = 0;
        if (expected) {
            // The estimate is far closer than this margin: the list would not fit.
            if (*expected > static_cast<long double>(mostPatterns_) * (1 + 1e-9L))
                throw MemoryBudgetExceeded(tooMany);
            patterns = static_cast<std::size_t>(std::llround(*expected));
        } else {
            patterns = count();
        }
        counting_ = false;
        // room() asks for up to one pattern per candidate more than it fills.
        result_.reserve((patterns + links_.size()) * rank_ + block);
        explore(0);
        result_.resize(filled_);
        return PatternList::ofLength(rank_, std::move(result_));
    }

private:
    // The candidates of one depth: links after the last one taken, with their vectors reduced
    // modulo the links taken, none of them zero.
    struct Level {
        std::size_t count = 0;
        std::vector<std::uint32_t> links;
        std::vector<Word> vectors;
    };

    std::size_t words() const { return FixedWords != 0 ? FixedWords : words_; }

    const Word* vectorOf(const Level& level, std::size_t k) const {
        return &level.vectors[k * words()];
    }

    void push(Level& level, std::uint32_t link, const Word* vector) {
        bool zero = true;
        for (std::size_t w = 0; w < words(); ++w)
            zero = zero && vector[w] == 0;
        if (zero)
            return;
        level.links[level.count] = link;
        std::copy(vector, vector + words(), &level.vectors[level.count * words()]);
        ++level.count;
    }

    // The last candidate that may start the rest of a basis: the largest k such that the
    // candidates from k on still span the `needed` dimensions. -1 when even all do not.
    std::ptrdiff_t lastStart(const Level& level, std::size_t needed) {
        if constexpr (FixedWords == 1) {
            // The same on single words, with each pivot as a mask.
            std::size_t found = 0;
            for (std::size_t k = level.count; k-- > 0;) {
                Word reduced = level.vectors[k];
                for (std::size_t b = 0; b < found; ++b) {
                    if (reduced & pivotMasks_[b])
                        reduced ^= basis_[b];
                }
                if (reduced == 0)
                    continue;
                pivotMasks_[found] = reduced & (~reduced + 1);
                basis_[found] = reduced;
                if (++found == needed)
                    return static_cast<std::ptrdiff_t>(k);
            }
            return -1;
        }
        std::size_t found = 0;
        std::vector<Word>& reduced = scratch_;
        reduced.resize(words());
        for (std::size_t k = level.count; k-- > 0;) {
            const Word* vector = vectorOf(level, k);
            std::copy(vector, vector + words(), reduced.begin());
            for (std::size_t b = 0; b < found; ++b) {
                const std::size_t pivot = pivots_[b];
                if ((reduced[pivot / wordBits] >> (pivot % wordBits)) & 1) {
                    const Word* row = &basis_[b * words()];
                    for (std::size_t w = 0; w < words(); ++w)
                        reduced[w] ^= row[w];
                }
            }
            const std::size_t pivot = lowestBit(reduced.data());
            if (pivot == notFound)
                continue;
            pivots_[found] = pivot;
            std::copy(reduced.begin(), reduced.end(),
                      basis_.begin() + static_cast<std::ptrdiff_t>(found * words()));
            if (++found == needed)
                return static_cast<std::ptrdiff_t>(k);
        }
        return -1;
    }

    static constexpr std::size_t notFound = ~std::size_t{0};

    std::size_t lowestBit(const Word* vector) const {
        for (std::size_t w = 0; w < words(); ++w) {
            if (vector[w] != 0)
                return w * wordBits + static_cast<std::size_t>(std::countr_zero(vector[w]));
        }
        return notFound;
    }

    static constexpr const char* tooMany =
        "the mechanism has too many patterns for this machine's memory";

    // Adds patterns to the count of the counting search.
    void counted(std::size_t patterns) {
        count_ += patterns;
        // Stops a search that would take ages before the list could not be held anyway.
        if (count_ > mostPatterns_)
            throw MemoryBudgetExceeded(tooMany);
    }

    // Where the next `most` patterns go; what is filled is added by `filled_ += ...`. The room
    // ends `block` links further, for write().
    Link* room(std::size_t most) {
        const std::size_t end = filled_ + most * rank_ + block;
        if (end > result_.size())
            extend(end);
        return result_.data() + filled_;
    }

    // Makes result_ reach past `end`. It grows by steps of extendBytes, zeroed by resize just
    // before the search writes over them: a step at every room() would cost more than the
    // few patterns that most of them take.
    void extend(std::size_t end) {
        if (end > result_.capacity())
            grow(end);
        const std::size_t step = result_.size() + extendBytes / sizeof(Link);
        result_.resize(std::min(result_.capacity(), std::max(end, step)));
    }

    // Only when the estimate was short of the count: the old and the new block are both held
    // while the links move.
    void grow(std::size_t end) {
        const std::size_t wanted = std::max(2 * result_.capacity(), end);
        checkMemoryBudget(static_cast<long double>(result_.capacity() + wanted), sizeof(Link),
                          tooMany);
        result_.reserve(wanted);
    }

    // Writes the links taken and then `last` as one pattern at `to`. The links taken are
    // copied in blocks of a size known at compile time, which is much faster than a call per
    // pattern; the last block may write up to block - 1 links past the pattern, which the next
    // pattern or the room's end takes.
    void write(Link* to, std::int32_t last) const {
        for (std::size_t k = 0; k + 1 < rank_; k += block)
            std::memcpy(to + k, chosen_.data() + k, block * sizeof(Link));
        to[rank_ - 1] = static_cast<Link>(last);
    }

    // The last two links: any pair of candidates independent modulo the links taken. The
    // candidates are reduced to zero at the pivots of those links, which makes the reduction
    // one to one on the rest of the space: two of them are independent exactly when they differ.
    void listPairs(const Level& level, std::size_t depth) {
        for (std::size_t taken = 0; taken + 1 < level.count; ++taken) {
            const Word* first = vectorOf(level, taken);
            chosen_[depth] = static_cast<Link>(links_[level.links[taken]]);
            Link* to = counting_ ? nullptr : room(level.count - taken - 1);
            std::size_t listed = 0;
            for (std::size_t j = taken + 1; j < level.count; ++j) {
                if (std::equal(first, first + words(), vectorOf(level, j)))
                    continue;
                if (!counting_)
                    write(to + listed * rank_, links_[level.links[j]]);
                ++listed;
            }
            if (counting_)
                counted(listed);
            else
                filled_ += listed * rank_;
        }
    }

    void explore(std::size_t depth) {
        const Level& level = levels_[depth];
        const std::size_t needed = rank_ - depth;
        if (needed == 1) {
            // Any candidate completes a basis.
            if (counting_) {
                counted(level.count);
                return;
            }
            Link* to = room(level.count);
            for (std::size_t k = 0; k < level.count; ++k, to += rank_)
                write(to, links_[level.links[k]]);
            filled_ += level.count * rank_;
            return;
        }
        if (needed == 2) {
            listPairs(level, depth);
            return;
        }
        const std::ptrdiff_t last = lastStart(level, needed);
        for (std::ptrdiff_t k = 0; k <= last; ++k) {
            const auto taken = static_cast<std::size_t>(k);
            const Word* pivotVector = vectorOf(level, taken);
            const std::size_t pivot = lowestBit(pivotVector);
            const std::size_t pivotWord = pivot / wordBits;
            const Word pivotMask = Word{1} << (pivot % wordBits);
            chosen_[depth] = static_cast<Link>(links_[level.links[taken]]);

            // The next level's candidates, written without branches into locals: every
            // candidate is written, and the count moves on past those that are not zero.
            Level& next = levels_[depth + 1];
            std::uint32_t* nextLinks = next.links.data();
            Word* nextVectors = next.vectors.data();
            std::size_t kept = 0;
            for (std::size_t j = taken + 1; j < level.count; ++j) {
                const Word* vector = vectorOf(level, j);
                const Word reduce = (vector[pivotWord] & pivotMask) != 0 ? ~Word{0} : 0;
                Word* into = nextVectors + kept * words();
                Word any = 0;
                for (std::size_t w = 0; w < words(); ++w) {
                    into[w] = vector[w] ^ (pivotVector[w] & reduce);
                    any |= into[w];
                }
                nextLinks[kept] = level.links[j];
                kept += any != 0 ? 1 : 0;
            }
            next.count = kept;
            explore(depth + 1);
        }
    }

    std::size_t rank_;
    const std::size_t words_;
    std::vector<std::int32_t> links_; // distinct links in ascending order
    std::vector<Level> levels_;
    std::vector<std::size_t> pivots_; // scratch of lastStart
    std::vector<Word> pivotMasks_;    // scratch of lastStart on single words
    std::vector<Word> basis_;         // scratch of lastStart
    std::vector<Word> scratch_;       // scratch of lastStart
    // The links taken, by depth, and `block` more for write().
    std::vector<Link> chosen_;
    std::size_t mostPatterns_ = 0; // the most the memory budget can hold
    bool counting_ = false;
    std::size_t count_ = 0;
    std::vector<Link> result_; // the links of the patterns listed, one after the other
    std::size_t filled_ = 0;   // how many links of result_ they are
};

// The width at which the list holds the links of the rows.
LinkWidth linkWidth(const std::vector<RowLinkList>& rows) {
    LinkWidth width = LinkWidth::oneByte;
    for (const RowLinkList& row : rows) {
        for (std::int32_t link : row)
            width = std::max(width, widthOf(link));
    }
    return width;
}

template <std::size_t FixedWords>
PatternList listBases(const std::vector<RowLinkList>& rows, std::optional<long double> expected) {
    switch (linkWidth(rows)) {
    case LinkWidth::oneByte:
        return BasisSearch<FixedWords, StoredLink<LinkWidth::oneByte>>(rows).run(expected);
    case LinkWidth::twoBytes:
        return BasisSearch<FixedWords, StoredLink<LinkWidth::twoBytes>>(rows).run(expected);
    case LinkWidth::fourBytes:
        break;
    }
    return BasisSearch<FixedWords, StoredLink<LinkWidth::fourBytes>>(rows).run(expected);
}

} // namespace

PatternList oddDrawSets(const std::vector<RowLinkList>& rows, std::optional<long double> setCount) {
    if (rows.empty())
        return {};
    if (rows.size() <= wordBits)
        return listBases<1>(rows, setCount);
    return listBases<0>(rows, setCount);
}

std::size_t countOddDrawSets(const std::vector<RowLinkList>& rows) {
    if (rows.empty())
        return 0;
    if (rows.size() <= wordBits)
        return BasisSearch<1, std::int32_t>(rows).count();
    return BasisSearch<0, std::int32_t>(rows).count();
}

} // namespace lorimel
