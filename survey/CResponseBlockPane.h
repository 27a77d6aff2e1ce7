// CResponseBlockPane: a pane of a response block. The model declares the kind
// but never builds one; a block's pane list therefore stays empty.
#pragma once

class CResponseBlockPane {
public:
    CResponseBlockPane() = default;
    CResponseBlockPane(const CResponseBlockPane&) = delete;
    CResponseBlockPane& operator=(const CResponseBlockPane&) = delete;
    virtual ~CResponseBlockPane();
};
