// CQuestionSet: the interface's out-of-line destructor, which anchors its table.
#include "survey/CQuestionSet.h"

CQuestionSet::~CQuestionSet() = default;
