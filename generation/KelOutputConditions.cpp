// KelOutputConditions: the rule that turns a condition's value into a choice.
#include "generation/KelOutputConditions.h"

#include "language/CToken.h"

KelOutputConditions::~KelOutputConditions() = default;

bool KelOutputConditions::ChoosesOutput(const CToken& result) {
    // Written as a negated equality so that an unordered value counts as not 0.
    return result.IsNumber() && !(result.m_number == 0.0);
}
