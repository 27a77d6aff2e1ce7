// CResponseBlockPane: its virtual destructor, through which a block deletes it.
#include "survey/CResponseBlockPane.h"

CResponseBlockPane::~CResponseBlockPane() = default;
