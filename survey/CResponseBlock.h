// CResponseBlock: the base of a screen control, with its block property list
// and its owned panes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CString.h"
#include "survey/CObjet.h"
#include "survey/CPropertyList.h"

class CResponseBlockPane;

class CResponseBlock : public CObjet {
public:
    CResponseBlock() = default;
    CResponseBlock(const CResponseBlock&) = delete;
    CResponseBlock& operator=(const CResponseBlock&) = delete;
    ~CResponseBlock() override;

    // Deletes every non-null pane, then frees the list's storage.
    void DeletePanes();

    int32_t BlockId = -1;
    CString BlockName;
    bool BlockFlag = false;
    CPropertyList Block;
    std::vector<CResponseBlockPane*> Panes; // owned
};
