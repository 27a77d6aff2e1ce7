// CMasqueSaisie: random and circular orders of questions and response options.
// Orders must match those of the legacy Windows runtime for the same
// interview number and key, so the draws use its generator (CrtRand) and its
// 32-bit seed arithmetic; the circular shift takes its remainder in 64 bits,
// never negative.
#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "interview/CMasqueSaisie.h"
#include "platform/CrtRand.h"
#include "survey/CModalite.h"
#include "survey/CQuestion.h"

namespace {

// A draw above this reverses a reversal rotation.
constexpr int kReversalThreshold = 16383;

// Positions still to be drawn, with the k-th remaining one found in log time
// (a Fenwick tree over 0/1 marks), so long lists draw as fast as short ones.
class RemainingPositions {
public:
    explicit RemainingPositions(int count) : m_tree(size_t(count) + 1, 0) {
        for (int i = 1; i <= count; ++i) {
            m_tree[size_t(i)] += 1;
            const int up = i + (i & -i);
            if (up <= count) m_tree[size_t(up)] += m_tree[size_t(i)];
        }
        for (m_top = 1; m_top * 2 <= count; m_top *= 2) {
        }
    }

    // Removes and returns the position that is k-th (0-based) among those left.
    int TakeAt(int k) {
        int at = 0;
        for (int step = m_top; step > 0; step /= 2)
            if (at + step < int(m_tree.size()) && m_tree[size_t(at + step)] <= k) {
                at += step;
                k -= m_tree[size_t(at)];
            }
        for (int i = at + 1; i < int(m_tree.size()); i += i & -i) m_tree[size_t(i)] -= 1;
        return at; // 0-based: the (at + 1)-th slot of the tree
    }

private:
    std::vector<int> m_tree;
    int m_top = 0;
};

// The interview number as the seed arithmetic uses it: its absolute value,
// wrapping as 32-bit arithmetic does for the lowest number.
uint32_t SeedBase(int32_t seed) { return seed < 0 ? 0u - static_cast<uint32_t>(seed) : static_cast<uint32_t>(seed); }

bool IsReorderedLoop(const CQuestion* q) {
    return q && q->ElementType == CQuestion::Loop && (q->QuestionType == CMasqueSaisie::LoopLinkedIterations ||
                                                      q->QuestionType == CMasqueSaisie::LoopType3);
}

void Identity(int count, CDWordArray& positions) {
    positions.SetSize(count);
    for (int i = 0; i < count; ++i) positions[i] = static_cast<DWORD>(i);
}

// Puts the options in the order of positions (each a place in the given order).
void Rearrange(CObArray& modalities, const CDWordArray& positions) {
    CObArray given;
    given.Copy(modalities);
    for (int i = 0; i < positions.GetSize(); ++i) modalities[i] = given[static_cast<int>(positions[i])];
}

} // namespace

void CMasqueSaisie::RotateOrder(int16_t type, int key, int alternativeKey, CDWordArray& indexes) const {
    const int k = key == -1 ? alternativeKey : key;
    const int n = indexes.GetSize();
    switch (type) {
    case RotationRandom: {
        CrtSrand(SeedBase(m_nSeed) + static_cast<uint32_t>(k));
        CrtRand();
        CDWordArray source;
        source.Copy(indexes);
        RemainingPositions remaining(n);
        for (int left = n, i = 0; left > 0; --left, ++i) {
            int j = static_cast<int>(CrtRand() / double(CRT_RAND_MAX) * left);
            if (j >= left) j = left - 1;
            indexes[i] = source[remaining.TakeAt(j)];
        }
        break;
    }
    case RotationCircular: {
        if (n == 0) break;
        CDWordArray source;
        source.Copy(indexes);
        const int64_t base = std::llabs(int64_t(m_nSeed)) + int64_t(k);
        for (int i = 0; i < n; ++i) {
            int64_t at = (base + i) % n;
            if (at < 0) at += n;
            indexes[i] = source[static_cast<int>(at)];
        }
        break;
    }
    case RotationReversal:
        CrtSrand(SeedBase(m_nSeed) + static_cast<uint32_t>(k));
        CrtRand();
        if (CrtRand() > kReversalThreshold) std::reverse(indexes.begin(), indexes.end());
        break;
    default:
        break;
    }
}

void CMasqueSaisie::RotateModalities(const CQuestion* question, CObArray& modalities, CDWordArray& positions) const {
    const int n = modalities.GetSize();
    Identity(n, positions);
    if (!question || question->RotationType == RotationNone) return;

    // Fixed options keep their places; each anchored one travels behind the
    // option before it that is not fixed, so the options that are not fixed
    // form groups, each led by a rotating option (or, at the front, by none).
    auto behaviour = [&](int i) {
        const auto* option = static_cast<const CModalite*>(modalities[i]);
        return option ? option->Behaviour : int16_t(BehaviourFixed);
    };
    std::vector<int> leading;             // anchored before any rotating option
    std::vector<std::vector<int>> trails; // the anchored ones behind each rotating option
    CDWordArray rotating;
    for (int i = 0; i < n; ++i) {
        const int16_t b = behaviour(i);
        if (b == BehaviourFixed) continue;
        if (b == BehaviourRotates) {
            rotating.Add(static_cast<DWORD>(i));
            trails.emplace_back();
        } else {
            (trails.empty() ? leading : trails.back()).push_back(i);
        }
    }
    if (rotating.IsEmpty()) return;

    // The group of each rotating option, by its place in the given order.
    std::unordered_map<DWORD, size_t> groupOf;
    for (int g = 0; g < rotating.GetSize(); ++g) groupOf[rotating[g]] = size_t(g);
    if (question->RotationType == RotationSorted) {
        CObArray options;
        for (DWORD at : rotating) options.Add(modalities[static_cast<int>(at)]);
        CQuestion::SortModalities(*question, options, &rotating);
    } else {
        RotateOrder(question->RotationType, question->RotationKey, question->ID, rotating);
    }

    std::vector<int> moving(leading);
    moving.reserve(size_t(n));
    for (DWORD at : rotating) {
        moving.push_back(static_cast<int>(at));
        const std::vector<int>& trail = trails[groupOf[at]];
        moving.insert(moving.end(), trail.begin(), trail.end());
    }
    // Fixed options at their own places, the others filling the rest in order.
    size_t next = 0;
    for (int i = 0; i < n; ++i)
        positions[i] = static_cast<DWORD>(behaviour(i) == BehaviourFixed ? i : moving[next++]);
    Rearrange(modalities, positions);
}

void CMasqueSaisie::GetDisplayOrder(const CQuestion* question, int record, CObArray& modalities,
                                    CDWordArray& positions, int* answeredFirst) const {
    RecordAt(record); // raises outside the tree
    if (!IsReorderedLoop(question)) {
        RotateModalities(question, modalities, positions);
        *answeredFirst = positions.GetSize();
        return;
    }
    // The options already answered under the same parent first, in answer
    // order, each once; then the others in the given order.
    CDWordArray codes;
    GetAnsweredCodes(record, codes);
    const int n = modalities.GetSize();
    std::unordered_map<int32_t, std::vector<int>> placesOf; // places of each ID, last first
    for (int i = n - 1; i >= 0; --i)
        if (const auto* option = static_cast<const CModalite*>(modalities[i])) placesOf[option->ID].push_back(i);
    std::vector<bool> placed(size_t(n), false);
    positions.RemoveAll();
    for (DWORD code : codes) {
        auto it = placesOf.find(static_cast<int32_t>(code));
        if (it == placesOf.end() || it->second.empty()) continue;
        const int at = it->second.back();
        it->second.pop_back();
        placed[size_t(at)] = true;
        positions.Add(static_cast<DWORD>(at));
    }
    *answeredFirst = positions.GetSize();
    for (int i = 0; i < n; ++i)
        if (!placed[size_t(i)]) positions.Add(static_cast<DWORD>(i));
    Rearrange(modalities, positions);
}
