/*
 * Counts the spanning trees of a state graph exactly, as the determinant of its reduced Laplacian
 * (Kirchhoff's matrix tree theorem). The matrix is first checked for the symmetric form the
 * theorem needs, and otherwise no count is given. The determinant is then taken modulo one 31-bit
 * prime after another, which keeps the elimination in 64-bit integers, and each residue extends a
 * big integer until the primes' product passes an upper bound on the count.
 */
#include "spanning_tree_count.h"

#include "support/magnitude.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace lorimel {

namespace {

// Counting costs O(n^3) per prime; beyond this many states it is no longer a quick check.
constexpr std::size_t countableStates = 200;

// A non-negative integer of any size, in base 2^32, least significant limb first.
class Natural {
public:
    explicit Natural(std::uint32_t value) : limbs_{value} {}

    // Long division from the highest limb down. The rest stays below the divisor, so shifted by 32
    // bits it still fits 64.
    std::uint32_t remainder(std::uint32_t divisor) const {
        std::uint64_t rest = 0;
        for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb)
            rest = ((rest << 32) | *limb) % divisor;
        return static_cast<std::uint32_t>(rest);
    }
    // this += other * factor
    void addProduct(const Natural& other, std::uint32_t factor) {
        // The extra limb takes the last carry. The largest sum, (2^32 - 1)^2 + 2(2^32 - 1), is
        // 2^64 - 1, so it cannot overflow.
        limbs_.resize(std::max(limbs_.size(), other.limbs_.size()) + 1, 0);
        std::uint64_t carry = 0;
        for (std::size_t k = 0; k < limbs_.size(); ++k) {
            const std::uint64_t part = k < other.limbs_.size() ? other.limbs_[k] : 0;
            const std::uint64_t sum = limbs_[k] + part * factor + carry;
            limbs_[k] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        trim();
    }
    void multiply(std::uint32_t factor) {
        // The product grows in a separate number because addProduct reads its operand while
        // writing its own limbs.
        Natural product(0);
        product.addProduct(*this, factor);
        *this = std::move(product);
    }
    std::string decimal() const {
        Natural rest = *this;
        std::string digits;
        // Each round divides by 10 and yields the lowest digit, hence the reversal at the end.
        // Testing after the round lets zero print as "0".
        do {
            std::uint64_t remainder = 0;
            for (auto limb = rest.limbs_.rbegin(); limb != rest.limbs_.rend(); ++limb) {
                const std::uint64_t current = (remainder << 32) | *limb;
                *limb = static_cast<std::uint32_t>(current / 10);
                remainder = current % 10;
            }
            rest.trim();
            digits.push_back(static_cast<char>('0' + remainder));
        } while (!rest.isZero());
        return {digits.rbegin(), digits.rend()};
    }
    long double approximate() const {
        long double value = 0;
        for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb)
            value = value * 4294967296.0L + *limb;
        return value;
    }

private:
    // This relies on trim leaving no leading zero limbs and keeping at least one limb.
    bool isZero() const { return limbs_.size() == 1 && limbs_[0] == 0; }
    void trim() {
        while (limbs_.size() > 1 && limbs_.back() == 0)
            limbs_.pop_back();
    }
    std::vector<std::uint32_t> limbs_;
};

std::uint32_t powerMod(std::uint64_t base, std::uint32_t exponent, std::uint32_t prime) {
    std::uint64_t result = 1;
    base %= prime;
    // Square and multiply: exponent 5, binary 101, multiplies in base and base^4. Factors reduced
    // below the prime keep the products within 64 bits.
    for (; exponent != 0; exponent >>= 1) {
        if (exponent & 1u)
            result = result * base % prime;
        base = base * base % prime;
    }
    return static_cast<std::uint32_t>(result);
}

// The determinant of the matrix modulo a prime, by Gaussian elimination.
std::uint32_t determinantMod(std::vector<std::vector<std::int64_t>> matrix, std::uint32_t prime) {
    const std::size_t size = matrix.size();
    std::vector<std::vector<std::uint64_t>> m(size, std::vector<std::uint64_t>(size));
    // In C++ the remainder of a negative number is not positive, so the prime is added and the
    // remainder taken again: -1 becomes prime - 1.
    for (std::size_t i = 0; i < size; ++i)
        for (std::size_t j = 0; j < size; ++j)
            m[i][j] = static_cast<std::uint64_t>((matrix[i][j] % prime + prime) % prime);
    std::uint64_t determinant = 1;
    for (std::size_t column = 0; column < size; ++column) {
        std::size_t pivot = column;
        // Arithmetic modulo a prime is exact, so any non-zero entry serves as pivot. A column
        // without one makes the determinant 0.
        while (pivot < size && m[pivot][column] == 0)
            ++pivot;
        if (pivot == size)
            return 0;
        if (pivot != column) {
            // Swapping two rows negates the determinant, which modulo the prime is prime minus its
            // value.
            std::swap(m[pivot], m[column]);
            determinant = (prime - determinant) % prime;
        }
        determinant = determinant * m[column][column] % prime;
        // By Fermat's little theorem a^(prime - 2) is the inverse of a non-zero a.
        const std::uint64_t inverse = powerMod(m[column][column], prime - 2, prime);
        for (std::size_t row = column + 1; row < size; ++row) {
            const std::uint64_t factor = m[row][column] * inverse % prime;
            if (factor == 0)
                continue;
            // Adding prime - factor times the pivot row subtracts factor times it without dropping
            // below zero in unsigned arithmetic.
            for (std::size_t k = column; k < size; ++k)
                m[row][k] = (m[row][k] + (prime - factor) * m[column][k]) % prime;
        }
    }
    return static_cast<std::uint32_t>(determinant);
}

bool isPrime(std::uint32_t candidate) {
    // Comparing with the quotient stops at the square root without squaring the divisor, which
    // could overflow 32 bits.
    for (std::uint32_t divisor = 3; divisor <= candidate / divisor; divisor += 2)
        if (candidate % divisor == 0)
            return false;
    return candidate % 2 != 0;
}

} // namespace

std::optional<TreeCount> countSpanningTrees(const LinkMatrix& linkMatrix) {
    const std::size_t n = linkMatrix.size();
    if (n == 0 || n > countableStates)
        return std::nullopt;
    // Every step both ways, and one number per pair: then the patterns are the spanning trees.
    std::map<std::uint32_t, std::pair<std::size_t, std::size_t>> pairOfLink;
    std::vector<std::size_t> degree(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (linkMatrix[i].size() != n || linkMatrix[i][i] != 0)
            return std::nullopt;
        for (std::size_t j = i + 1; j < n; ++j) {
            const std::uint32_t link = magnitude(linkMatrix[i][j]);
            if (link != magnitude(linkMatrix[j][i]))
                return std::nullopt;
            if (link == 0)
                continue;
            // A link number already recorded for another pair makes emplace fail, and the matrix
            // is turned down.
            if (!pairOfLink.emplace(link, std::pair(i, j)).second)
                return std::nullopt;
            ++degree[i];
            ++degree[j];
        }
    }
    if (n == 1)
        return TreeCount{"1", 1.0L};

    // The Laplacian of the state graph without the row and column of the highest state.
    const std::size_t size = n - 1;
    // For a triangle of three states this becomes {{2, -1}, {-1, 2}}, whose determinant 3 is its
    // number of spanning trees. An unconnected graph gives 0.
    std::vector<std::vector<std::int64_t>> laplacian(size, std::vector<std::int64_t>(size, 0));
    for (const auto& [link, states] : pairOfLink) {
        const auto [i, j] = states;
        if (i < size)
            ++laplacian[i][i];
        if (j < size)
            ++laplacian[j][j];
        if (i < size && j < size) {
            --laplacian[i][j];
            --laplacian[j][i];
        }
    }
    // The count is at most the product of the degrees; enough primes to exceed that bound
    // determine it exactly by the Chinese remainder theorem.
    long double bits = 2;
    // A state without links counts as degree 1, since the logarithm of 0 would be minus infinity
    // and end the search for primes at once.
    for (std::size_t i = 0; i < size; ++i)
        bits += std::log2(static_cast<long double>(std::max<std::size_t>(degree[i], 1)));

    Natural count(0);
    Natural modulus(1);
    long double modulusBits = 0;
    for (std::uint32_t prime = 2147483647u; modulusBits < bits; prime -= 2) {
        if (!isPrime(prime))
            continue;
        const std::uint32_t residue = determinantMod(laplacian, prime);
        const std::uint64_t current = count.remainder(prime);
        // The step makes count + modulus * step match the new residue and leaves the earlier ones
        // alone. With count 2, modulus 3 and residue 3 for prime 5, it is 1 * 2 = 2, giving 8.
        const std::uint64_t step = (residue + prime - current) % prime *
                                   powerMod(modulus.remainder(prime), prime - 2, prime) % prime;
        // The count must grow by the old modulus, so the modulus takes in this prime only
        // afterwards.
        count.addProduct(modulus, static_cast<std::uint32_t>(step));
        modulus.multiply(prime);
        modulusBits += std::log2(static_cast<long double>(prime));
    }
    return TreeCount{count.decimal(), count.approximate()};
}

} // namespace lorimel
