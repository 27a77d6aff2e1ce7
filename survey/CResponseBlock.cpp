// CResponseBlock: the panes it owns.
#include "survey/CResponseBlock.h"

#include "survey/CResponseBlockPane.h"

// Deletes the owned panes on destruction; DeletePanes leaves an empty list, so it can run again.
CResponseBlock::~CResponseBlock() { DeletePanes(); }

void CResponseBlock::DeletePanes() {
    for (CResponseBlockPane* pane : Panes) delete pane;
    std::vector<CResponseBlockPane*>().swap(Panes);
}
